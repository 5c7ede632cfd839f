// The page shown until the real front end is built: a title bar with working window controls.
const vorin = window.__VORIN__;

function on(id, command) {
  document.getElementById(id).addEventListener("click", () => {
    vorin.invoke(command).catch((error) => console.error("[vorin]", command, error));
  });
}

if (vorin) {
  on("minimize", "shell:window.minimize");
  on("maximize", "shell:window.toggle_maximize");
  on("close", "shell:window.close");
  document.getElementById("titlebar").addEventListener("mousedown", (event) => {
    if (event.button === 0 && event.target.closest("button") === null) {
      vorin.invoke("shell:window.start_dragging").catch(() => {});
    }
  });
  document.documentElement.dataset.bridge = "ready";
}
