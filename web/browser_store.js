// The page's side of the browser store (platform/web/BrowserStore.h): each saved file of the game is one
// entry of the page's local storage, "stickguard/files/NAME", holding the whole file in Base64. Before the
// game starts every entry is written back into /data of the in-memory file system; while it runs, the
// game hands over a whole file to keep, and one setItem replaces the entry: the browser keeps the old
// value or the new one, never a mix.
//
// Local storage rather than IndexedDB: its writes are done when setItem returns, so the save the game
// makes while the page closes or reloads is kept. An IndexedDB transaction begun then is aborted with
// the page (Chromium drops it), and the last minute of play would be lost on every reload.
var StickguardStore = {
  prefix: "stickguard/files/",
  storage: null,
  problem: "",
  reported: false,
  writes: 0,

  // Restores every kept file into /data. A browser that refuses storage (storage or cookies turned
  // off for the site) leaves `problem` set, and the game plays on in memory.
  restore: function () {
    FS.mkdirTree("/data");
    var storage;
    try {
      storage = window.localStorage;
      var probe = StickguardStore.prefix + ".probe";
      storage.setItem(probe, "1");
      storage.removeItem(probe);
    } catch (error) {
      StickguardStore.problem = StickguardStore.why(error);
      return;
    }
    StickguardStore.storage = storage;
    for (var i = 0; i < storage.length; ++i) {
      var key = storage.key(i);
      if (!key || key.indexOf(StickguardStore.prefix) !== 0) continue;
      var name = key.substring(StickguardStore.prefix.length);
      // Only plain file names, never a path: an entry names a file of the data directory.
      if (!/^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(name)) continue;
      try {
        var text = atob(storage.getItem(key) || "");
        var bytes = new Uint8Array(text.length);
        for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
        FS.writeFile("/data/" + name, bytes);
      } catch (error) {
        // Not Base64 (written by something else): the game starts without that file, and the entry
        // stays as it is until the game's next save replaces it.
        console.warn("stickguard: the kept file " + name + " could not be read: " + error.message);
      }
    }
  },

  why: function (error) {
    if (error && (error.name === "QuotaExceededError" || error.code === 22)) return "its storage for this site is full";
    return "storage is turned off for this site";
  },

  // Keeps `bytes` (a Uint8Array) as the file `name`; true when the browser took it.
  keep: function (name, bytes) {
    var storage = StickguardStore.storage;
    if (!storage) return false;
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    try {
      storage.setItem(StickguardStore.prefix + name, btoa(text));
      StickguardStore.writes += 1;
      return true;
    } catch (error) {
      if (!StickguardStore.reported) {
        StickguardStore.reported = true;
        StickguardPage.notice("The game could not be saved in this browser (" + StickguardStore.why(error) +
          "): you can play on, and the last save that was kept stays.");
      }
      return false;
    }
  },
};

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(StickguardStore.restore);
