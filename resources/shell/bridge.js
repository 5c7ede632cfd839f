// The page's bridge to the shell, run at document start in the top frame of the app's page:
// defines window.__VORIN__ = { invoke, listen } and the shell's event entry point
// window.__VORIN_DELIVER__. Compiled into the program (cmake/ShellResources.cmake); the shell
// puts the launch's key, as a JSON string, in place of the placeholder `key` is set to.
(() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.vorin;
  if (!channel || window.top !== window) return;
  const key = __VORIN_BRIDGE_KEY__;
  const post = channel.postMessage.bind(channel);
  const listeners = new Map();
  function invoke(cmd, args) {
    let text;
    try {
      text = JSON.stringify(args === undefined ? {} : args);
    } catch (error) {
      return Promise.reject({ kind: "invalid", message: "the arguments are not JSON: " + error });
    }
    return post({ key, cmd: String(cmd), args: text }).then((reply) => {
      if (reply && reply.ok === true) return reply.value;
      throw reply ? reply.value : { kind: "internal", message: "no answer" };
    });
  }
  function listen(event, callback) {
    const name = String(event);
    if (typeof callback !== "function") throw new TypeError("listen needs a function");
    if (!listeners.has(name)) listeners.set(name, new Set());
    const entry = (e) => callback(e);
    listeners.get(name).add(entry);
    return () => {
      const set = listeners.get(name);
      if (set) set.delete(entry);
    };
  }
  function deliver(event, payload) {
    let prevented = false;
    const set = listeners.get(event);
    const record = { event, payload };
    Object.defineProperty(record, "preventDefault", { value: () => { prevented = true; }, enumerable: false });
    if (set) {
      for (const callback of Array.from(set)) {
        try {
          callback(record);
        } catch (error) {
          console.error("[vorin] listener of " + event, error);
        }
      }
    }
    return prevented;
  }
  Object.defineProperty(window, "__VORIN__", {
    value: Object.freeze({ invoke, listen }), writable: false, enumerable: false, configurable: false,
  });
  Object.defineProperty(window, "__VORIN_DELIVER__", {
    value: deliver, writable: false, enumerable: false, configurable: false,
  });
})();
