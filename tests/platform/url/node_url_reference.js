// Reads [[input, base-or-null], ...] as JSON on standard input and prints, for each pair,
// the href Node's URL gives, or null when it does not parse.
let text = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (part) => { text += part; });
process.stdin.on('end', () => {
  const out = JSON.parse(text).map(([input, base]) => {
    try {
      return base === null ? new URL(input).href : new URL(input, base).href;
    } catch {
      return null;
    }
  });
  process.stdout.write(JSON.stringify(out));
});
