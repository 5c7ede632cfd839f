// The order the core's listings sort names in, so a shelf the page sorts lists its names as
// the core would: both texts lower-cased (full Unicode mapping), cut into runs of ASCII digits
// and runs of other characters, compared run by run (two digit runs by value, leading zeros
// dropped; a digit run before a text run; two text runs by code point); fewer runs first; and
// when all runs agree, the texts as written by code point, so only identical texts are equal.
// No locale takes part: "Émile" sorts after "Zoe" here as it does in the core.

const isDigit = (unit: number) => unit >= 48 && unit <= 57;

/** The runs of ASCII digits and of other characters, in order. */
function runs(text: string): string[] {
  const out: string[] = [];
  let start = 0;
  for (let i = 1; i <= text.length; i++) {
    if (i === text.length || isDigit(text.charCodeAt(i)) !== isDigit(text.charCodeAt(start))) {
      out.push(text.slice(start, i));
      start = i;
    }
  }
  return out;
}

/** UTF-16 units ranked so that they compare as the code points (and UTF-8 bytes) they spell. */
const rank = (unit: number) => (unit >= 0xe000 ? unit - 0x800 : unit >= 0xd800 ? unit + 0x2000 : unit);

function byCodePoint(a: string, b: string): number {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; i++) {
    const x = a.charCodeAt(i);
    const y = b.charCodeAt(i);
    if (x !== y) return rank(x) - rank(y);
  }
  return a.length - b.length;
}

function byValue(a: string, b: string): number {
  const x = a.replace(/^0+/, "");
  const y = b.replace(/^0+/, "");
  return x.length !== y.length ? x.length - y.length : byCodePoint(x, y);
}

/** Negative, zero or positive as `a` sorts before, with or after `b`. */
export function naturalCompare(a: string, b: string): number {
  const ra = runs(a.toLowerCase());
  const rb = runs(b.toLowerCase());
  for (let i = 0; i < ra.length && i < rb.length; i++) {
    const da = isDigit(ra[i]!.charCodeAt(0));
    const db = isDigit(rb[i]!.charCodeAt(0));
    const order = da && db ? byValue(ra[i]!, rb[i]!) : da !== db ? (da ? -1 : 1) : byCodePoint(ra[i]!, rb[i]!);
    if (order !== 0) return order;
  }
  if (ra.length !== rb.length) return ra.length - rb.length;
  return byCodePoint(a, b);
}
