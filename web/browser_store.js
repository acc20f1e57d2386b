// The page's side of the browser store (platform/web/BrowserStore.h): the game's saved files are
// records of the IndexedDB database "stickguard", object store "files", keyed by file name. Before the
// game starts, every record is written back into /data of the in-memory file system; while it runs,
// the game hands over a whole file to keep, which is one put in one transaction: the browser commits
// it whole or not at all, so a page closed in the middle keeps the previous record.
var StickguardStore = {
  db: null,
  problem: "",
  reported: false,

  // Opens the database and restores its records into /data; calls done() in every case. A browser
  // that refuses (private mode, storage off) leaves `problem` set and the game plays in memory.
  restore: function (done) {
    FS.mkdirTree("/data");
    var finished = false;
    function finish(problem) {
      if (finished) return;
      finished = true;
      if (problem) StickguardStore.problem = problem;
      done();
    }
    var request;
    try {
      request = indexedDB.open("stickguard", 1);
    } catch (error) {
      finish("the browser refuses storage: " + error.message);
      return;
    }
    request.onupgradeneeded = function () {
      request.result.createObjectStore("files");
    };
    request.onerror = function () {
      finish("the browser refuses storage" + (request.error ? ": " + request.error.message : ""));
    };
    request.onblocked = function () {
      finish("another page of the game holds the storage");
    };
    request.onsuccess = function () {
      var db = request.result;
      StickguardStore.db = db;
      db.onversionchange = function () {
        db.close();
      };
      var records;
      try {
        records = db.transaction("files", "readonly").objectStore("files");
      } catch (error) {
        finish("the browser refuses storage: " + error.message);
        return;
      }
      var cursor = records.openCursor();
      cursor.onsuccess = function () {
        var at = cursor.result;
        if (!at) {
          finish("");
          return;
        }
        var name = String(at.key);
        // Only plain file names, never a path: a record names a file of the data directory.
        if (/^[A-Za-z0-9._-]+$/.test(name) && at.value instanceof Uint8Array) {
          FS.writeFile("/data/" + name, at.value);
        }
        at.continue();
      };
      cursor.onerror = function () {
        finish("the saved game could not be read");
      };
    };
  },

  // Keeps `bytes` (a Uint8Array the caller no longer uses) as the record `name`.
  keep: function (name, bytes) {
    var db = StickguardStore.db;
    if (!db) return;
    var report = function (error) {
      if (StickguardStore.reported) return;
      StickguardStore.reported = true;
      var why = error && error.name === "QuotaExceededError" ? "the browser's storage is full" : "the browser refused the save";
      StickguardPage.notice("The game could not be saved in this browser (" + why + "): it plays on, and the last save is kept.");
    };
    try {
      var transaction = db.transaction("files", "readwrite");
      transaction.onabort = function () {
        report(transaction.error);
      };
      transaction.objectStore("files").put(bytes, name);
      StickguardStore.writes = (StickguardStore.writes || 0) + 1;
      transaction.oncomplete = function () {
        StickguardStore.committed = (StickguardStore.committed || 0) + 1;
      };
    } catch (error) {
      report(error);
    }
  },
};

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  addRunDependency("stickguard-store");
  StickguardStore.restore(function () {
    removeRunDependency("stickguard-store");
  });
});
