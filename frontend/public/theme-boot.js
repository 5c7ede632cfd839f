// Applies the last theme before the first paint, so the window never flashes.
// Any failure leaves the page with its default look.
(function () {
  try {
    var VALUE = /^(#[0-9a-f]{3,8}|(rgb|hsl|oklch)\([0-9.,%\/ ]+\)|[0-9.]+px)$/i;
    var raw = window.localStorage.getItem("vorin.theme.v1");
    var saved = raw === null ? null : JSON.parse(raw);
    if (!saved || typeof saved !== "object" || Array.isArray(saved) || saved.v !== 1) return;
    var entry;
    if (saved.follow === true) {
      var light = window.matchMedia("(prefers-color-scheme: light)").matches;
      entry = light ? saved.light : saved.dark;
    } else {
      entry = saved.fixed;
    }
    if (!entry || typeof entry !== "object") return;
    if (typeof entry.id !== "string" || !/^[a-z0-9][a-z0-9-]{0,39}$/.test(entry.id)) return;
    if (entry.base !== "dark" && entry.base !== "light") return;
    var root = document.documentElement;
    root.setAttribute("data-theme", entry.base);
    root.setAttribute("data-theme-id", entry.id);
    root.style.colorScheme = entry.base;
    var tokens = Array.isArray(entry.tokens) ? entry.tokens : [];
    for (var i = 0; i < tokens.length; i++) {
      var pair = tokens[i];
      if (!Array.isArray(pair) || typeof pair[0] !== "string" || typeof pair[1] !== "string") continue;
      var name = pair[0];
      var value = pair[1];
      if (!/^[a-z0-9-]{1,32}$/.test(name)) continue;
      if (value.length > 64 || !VALUE.test(value)) continue;
      root.style.setProperty("--" + name, value);
    }
    if (typeof entry.bg === "string" && entry.bg.length <= 64 && VALUE.test(entry.bg)) {
      root.style.backgroundColor = entry.bg;
    }
  } catch (e) {
    /* the page starts with its default look */
  }
})();
