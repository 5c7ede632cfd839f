// A small binder tree for tests:
// root: A(a1, a2, a3), B(b1), c ; trash: t

import type { BinderNode, BinderTree } from "$shared/records";

export function n(id: string, children?: BinderNode[], words = 0): BinderNode {
  return {
    id, kind: children ? "folder" : "doc", title: id, path: id, label: null, status: null, trashed_from: null,
    counts: { words, chars: words * 5 }, synopsis: null, keywords: [], meta: {}, doc_type: null, compile: true,
    children: children ?? [],
  };
}

export function tree(): BinderTree {
  return {
    manuscript: n("root", [n("A", [n("a1", undefined, 10), n("a2", undefined, 20), n("a3")]), n("B", [n("b1", undefined, 5)], 5), n("c")]),
    trash: [n("t")],
  };
}
