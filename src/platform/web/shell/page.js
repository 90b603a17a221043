// The page's side of the game (emcc --pre-js): the data folder kept in the browser's storage
// (IndexedDB), one running copy of the game per browser, and the small hooks the page and the
// browser test use. Runs before main: main starts only once storage and the tab are settled.

(function () {
  const DATA = "/data";
  const status = document.getElementById("status");
  const notice = document.getElementById("notice");

  function show(el, text) {
    if (!el) return;
    el.textContent = text;
    el.style.display = "block";
  }
  function hideStatus() {
    if (status) status.style.display = "none";
  }

  // ---- storage: the data folder lives in memory and is copied to IndexedDB ------------------
  let refused = false;
  function storageRefused(why) {
    if (refused) return;  // said once; the game plays on from memory
    refused = true;
    const text = String(why && why.message ? why.message : why);
    if (Module.calledRun) Module.ccall("hw_web_storage_failed", null, ["string"], [text]);
    else console.warn("storage: the browser refuses to keep saved games (" + text + ")");
    show(notice, "This browser is not keeping saved games here (private browsing or no " +
                 "space). You can play, but progress lasts only until this page closes.");
    setTimeout(function () { notice.style.display = "none"; }, 8000);
  }

  // Copies run one at a time; a change during a copy asks for another after it.
  // A copy lists the folder, then waits for the database before it reads the files: a file
  // renamed or deleted in between (a store's temporary file, an acknowledged outbox segment)
  // fails it with a file-system error. That is no refusal by the browser: the copy is made
  // again from a fresh listing (a few times in a row at most, should the folder never settle).
  let syncing = false, again = false, timer = 0, raced = 0;
  function flush() {
    if (timer) { clearTimeout(timer); timer = 0; }
    if (refused) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && err instanceof FS.ErrnoError && raced < 5) {
        raced++;
        again = true;
      } else {
        raced = 0;
        if (err) storageRefused(err);
      }
      if (again) { again = false; flush(); }
    });
  }
  // A save is finished when its file is renamed into place (the stores write atomically): that
  // is copied out at once, so closing the tab right after loses nothing. Other writes (the event
  // log) are copied within a second.
  function soon() {
    if (!timer) timer = setTimeout(flush, 1000);
  }
  function inData(path) {
    return typeof path === "string" && (path === DATA || path.startsWith(DATA + "/"));
  }
  function watchWrites() {
    const rename = FS.rename, unlink = FS.unlink, write = FS.write, close = FS.close;
    FS.rename = function (from, to) {
      const r = rename.apply(FS, arguments);
      if (inData(to)) Promise.resolve().then(flush);
      return r;
    };
    FS.unlink = function (path) {
      const r = unlink.apply(FS, arguments);
      if (inData(path)) soon();
      return r;
    };
    FS.write = function (stream) {
      const r = write.apply(FS, arguments);
      if (stream && inData(stream.path)) soon();
      return r;
    };
    FS.close = function (stream) {
      const r = close.apply(FS, arguments);
      if (stream && inData(stream.path) && (stream.flags & 3) !== 0) soon();
      return r;
    };
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") flush();
    });
    window.addEventListener("pagehide", flush);
  }

  function mountStorage() {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("hw-storage");
    let done = false;
    function ready(err) {
      if (done) return;
      done = true;
      if (err) storageRefused(err);
      watchWrites();
      removeRunDependency("hw-storage");
    }
    try {
      FS.syncfs(true, ready);
    } catch (e) {
      ready(e);
    }
  }

  // ---- the web settings: platform.json beside the page ------------------------------------
  // Whoever serves the page sets its addresses there (the build writes the shipped settings);
  // the game reads it from SETTINGS, or its packaged copy when the page has none. Only this one
  // name on the page's own origin is read: nothing in the page's address chooses settings.
  const SETTINGS = "/config/platform.json";
  function loadSettings() {
    addRunDependency("hw-settings");
    function done() { removeRunDependency("hw-settings"); }
    fetch("platform.json", { cache: "no-cache", credentials: "same-origin" })
      .then(function (r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.text();
      })
      .then(function (text) {
        FS.mkdirTree("/config");
        FS.writeFile(SETTINGS, text);
        done();
      })
      .catch(function (e) {
        console.warn("platform.json beside the page could not be read (" + e.message +
                     "); the packaged web settings apply");
        done();
      });
  }

  // ---- one running copy per browser -------------------------------------------------------
  // Each tab has its own copy of the data folder in memory, so two tabs playing at once would
  // overwrite each other's progress. The first tab holds a browser lock for as long as it is
  // open; a second tab says so and does not start.
  function claimTab() {
    if (!navigator.locks || !navigator.locks.request) {
      console.warn("this browser cannot tell whether the game is open in another tab; " +
                   "progress made in two tabs at once may overwrite each other");
      return;
    }
    addRunDependency("hw-tab");
    navigator.locks.request("homeward-data-folder", { ifAvailable: true }, function (lock) {
      if (!lock) {
        show(status, "Homeward is already open in another tab. Close it there, then reload " +
                     "this page.");
        console.warn("the game is already open in another tab; this one does not start");
        return;  // the run dependency stays: this tab never starts the game
      }
      removeRunDependency("hw-tab");
      return new Promise(function () {});  // held until the tab closes
    });
  }

  Module.preRun = (Module.preRun || []).concat([claimTab, mountStorage, loadSettings]);
  Module.hwFirstFrame = function () {
    Module.hwFirstFrameMs = performance.now();
    hideStatus();
  };
  Module.hwStartFailed = function () {
    show(status, "Homeward could not start. The browser's console says why.");
  };
  Module.hwFlush = flush;

  // Test hooks: where a named object is shown, and a world point, in page pixels.
  // Each answers null (or "", -1) until the game runs.
  Module.hwObjectRect = function (name) {
    if (!Module.calledRun) return null;
    const out = _malloc(16);
    try {
      const len = lengthBytesUTF8(name) + 1, str = _malloc(len);
      stringToUTF8(name, str, len);
      const found = _hw_web_object_rect(str, out);
      _free(str);
      if (!found) return null;
      const f = HEAPF32.subarray(out >> 2, (out >> 2) + 4);
      return { x: f[0], y: f[1], width: f[2], height: f[3] };
    } finally {
      _free(out);
    }
  };
  Module.hwWorldToPage = function (x, y) {
    if (!Module.calledRun) return null;
    const out = _malloc(8);
    try {
      if (!_hw_web_world_to_page(x, y, out)) return null;
      const f = HEAPF32.subarray(out >> 2, (out >> 2) + 2);
      return { x: f[0], y: f[1] };
    } finally {
      _free(out);
    }
  };
  Module.hwObjectText = function (name) {
    return Module.calledRun ? Module.ccall("hw_web_object_text", "string", ["string"], [name]) : "";
  };
  Module.hwFrames = function () { return Module.calledRun ? _hw_web_frames() : -1; };
})();
