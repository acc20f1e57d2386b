// The page around the game (web/shell.html): the loading bar while the files arrive, the notice line,
// and the page's own handling of touch and closing. Runs inside the module before the game starts.
var StickguardPage = {
  notice: function (text) {
    var box = document.getElementById("notice");
    if (!box) return;
    document.getElementById("notice-text").textContent = text;
    box.style.display = "block";
  },

  // The loading bar: emscripten reports the packed data's download as "… (done/total)".
  status: function (text) {
    var fill = document.getElementById("loading-fill");
    var line = document.getElementById("loading-status");
    if (!fill || !line) return;
    var parts = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (parts) {
      var share = Math.min(1, parseFloat(parts[1]) / parseFloat(parts[3]));
      fill.style.width = Math.round(share * 90) + "%";
      line.textContent = "Loading… " + Math.round(share * 100) + " %";
    } else if (text) {
      line.textContent = text.indexOf("Running") === 0 ? "Starting…" : text;
    }
  },

  started: function () {
    var fill = document.getElementById("loading-fill");
    if (fill) fill.style.width = "100%";
    var cover = document.getElementById("loading");
    if (cover) cover.style.display = "none";
  },
};

Module["setStatus"] = StickguardPage.status;

// The game's sound goes through one AudioContext that SDL takes from Module.SDL2 when it opens the
// audio. It is made here, at that moment (so the browser's autoplay rules see it as before), asking
// for the browser's playback latency: its audio threads then wake for buffers about twice as long
// (some 40 ms more delay), which halves what a page with music costs them while it rests. A browser
// that lets sound start only after the player's first key or touch gets it resumed then, unless the
// game holds it while nothing can be heard (`held`, set by engine/backend/sdl/SdlAudio.cpp).
(function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return;
  var made;
  var audio = { held: false };
  var gestures = ["keydown", "mousedown", "pointerdown", "touchend"];
  var resume = function () {
    if (!made) return;
    if (made.state === "suspended" && !audio.held) made.resume();
    if (made.state === "running") {
      gestures.forEach(function (name) {
        document.removeEventListener(name, resume, true);
      });
    }
  };
  Object.defineProperty(audio, "audioContext", {
    get: function () {
      if (made === undefined) {
        try {
          made = new Context({ latencyHint: "playback" });
        } catch (error) {
          made = new Context();
        }
        gestures.forEach(function (name) {
          document.addEventListener(name, resume, true);
        });
      }
      return made;
    },
    set: function (value) {
      made = value;
    },
  });
  Module["SDL2"] = audio;
})();
Module["onRuntimeInitialized"] = function () {
  // When the files have arrived and the WebAssembly is compiled, before the game starts (a figure).
  StickguardPage.runtimeReadyMs = performance.now();
  // The first frame comes with the first animation frame after main; the cover goes with it.
  requestAnimationFrame(function () {
    requestAnimationFrame(StickguardPage.started);
  });
};
Module["printErr"] = function (text) {
  console.warn(text);
};

(function () {
  var close = document.getElementById("notice-close");
  if (close) {
    close.addEventListener("click", function () {
      document.getElementById("notice").style.display = "none";
    });
  }
  // No page scroll, pinch zoom or double-tap zoom while playing; the game reads the touches itself.
  var stop = function (event) {
    if (event.target && event.target.id === "canvas") event.preventDefault();
  };
  document.addEventListener("touchmove", stop, { passive: false });
  document.addEventListener("gesturestart", function (event) {
    event.preventDefault();
  });
  document.addEventListener("dblclick", stop);
  // Closing or reloading the page saves; a page kept for the back button is only hidden.
  window.addEventListener("pagehide", function (event) {
    if (Module["_stickguard_page_hide"]) Module["_stickguard_page_hide"](event.persisted ? 1 : 0);
  });
  // Keys reach the game without a click first.
  window.addEventListener("load", function () {
    Module.canvas.focus();
  });
})();
