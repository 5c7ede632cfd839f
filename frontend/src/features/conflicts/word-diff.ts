// The differences between the writer's text and the text found on disk, word by word, for the
// conflict dialog: each side cut into runs that are shared or differ. A shortest edit script
// (Myers) over words and the spaces between them; past `maxEdits` the texts are too far apart
// to mark word by word and each differing line is marked whole instead.

export interface DiffRun {
  text: string;
  changed: boolean;
}

export interface TextDiff {
  mine: DiffRun[];
  theirs: DiffRun[];
}

const words = (text: string): string[] => text.match(/\s+|[^\s]+/g) ?? [];
const lines = (text: string): string[] => text.match(/[^\n]*\n|[^\n]+$/g) ?? [];

/** For each token of `a` and of `b`, whether it is outside a longest common subsequence; null past `maxEdits`. */
function changedTokens(a: string[], b: string[], maxEdits: number): { a: boolean[]; b: boolean[] } | null {
  const n = a.length;
  const m = b.length;
  const max = Math.min(n + m, maxEdits);
  const offset = max + 1;
  const v = new Int32Array(2 * max + 3);
  const trace: Int32Array[] = [];
  let found = -1;
  for (let d = 0; d <= max && found < 0; d++) {
    trace.push(v.slice());
    for (let k = -d; k <= d; k += 2) {
      let x = k === -d || (k !== d && v[offset + k - 1] < v[offset + k + 1]) ? v[offset + k + 1] : v[offset + k - 1] + 1;
      let y = x - k;
      while (x < n && y < m && a[x] === b[y]) {
        x++;
        y++;
      }
      v[offset + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return null;
  const outA = new Array<boolean>(n).fill(false);
  const outB = new Array<boolean>(m).fill(false);
  let x = n;
  let y = m;
  for (let d = found; d > 0; d--) {
    const before = trace[d];
    const k = x - y;
    const down = k === -d || (k !== d && before[offset + k - 1] < before[offset + k + 1]);
    const prevK = down ? k + 1 : k - 1;
    const prevX = before[offset + prevK];
    const prevY = prevX - prevK;
    while (x > prevX && y > prevY) {
      x--;
      y--;
    }
    if (down) outB[--y] = true;
    else outA[--x] = true;
  }
  return { a: outA, b: outB };
}

function runs(tokens: string[], changed: boolean[]): DiffRun[] {
  const out: DiffRun[] = [];
  tokens.forEach((text, i) => {
    // A space between two changed words belongs to the change; a changed space beside a
    // shared word is not marked.
    const before = changed[i - 1] ?? false;
    const after = changed[i + 1] ?? false;
    const isChanged = /\S/.test(text) ? changed[i] : (before && after) || (changed[i] && (before || after));
    const last = out[out.length - 1];
    if (last && last.changed === isChanged) last.text += text;
    else out.push({ text, changed: isChanged });
  });
  return out;
}

export function diffTexts(mine: string, theirs: string, maxEdits = 4000): TextDiff {
  const a = words(mine);
  const b = words(theirs);
  const byWord = changedTokens(a, b, maxEdits);
  if (byWord) return { mine: runs(a, byWord.a), theirs: runs(b, byWord.b) };
  const la = lines(mine);
  const lb = lines(theirs);
  const byLine = changedTokens(la, lb, maxEdits) ?? { a: la.map(() => true), b: lb.map(() => true) };
  return { mine: runs(la, byLine.a), theirs: runs(lb, byLine.b) };
}
