// The page around the game: a loading screen with the download's real progress, a plain message when
// the browser cannot run it, audio that starts on the first touch, and the offline cache.
"use strict";
performance.mark("ll:loader");
(function () {
  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");
  const inset = document.getElementById("inset");
  const bar = document.getElementById("bar");
  const announce = document.getElementById("announce");

  function fail(text) {
    cover.style.display = "flex";
    bar.style.display = "none";
    message.setAttribute("role", "alert");  // said at once, over whatever the reader was saying
    message.textContent = text;
  }

  // A cheap check: making a context here only to throw it away cost the start a GPU round trip; the game
  // says so itself when its own context cannot be made.
  if (!window.WebGL2RenderingContext) {
    fail("This browser cannot draw the game: it has no WebGL2. Try a current Chrome, Firefox or Safari.");
    return;
  }

  // Browsers start audio suspended until a gesture; a touch's start does not count, its end does.
  const contexts = [];
  const Native = window.AudioContext || window.webkitAudioContext;
  if (Native) {
    const Tracked = function (options) {
      const context = new Native(options);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = Native.prototype;
    window.AudioContext = window.webkitAudioContext = Tracked;
  }
  let unlocked = false;
  function unlock() {
    unlocked = true;
    if (!document.hidden) for (const c of contexts) if (c.state === "suspended") c.resume();
  }
  for (const type of ["pointerup", "touchend", "mouseup", "keydown"]) window.addEventListener(type, unlock, true);
  document.addEventListener("visibilitychange", function () {
    for (const c of contexts) {
      if (document.hidden) c.suspend();
      else if (unlocked) c.resume();
    }
  });
  // No long-press menu and no double-tap zoom anywhere on the page.
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); }, { passive: false });

  let shown = 0;
  function progress(done, total) {
    shown = Math.min(1, Math.max(shown, total ? done / total : 0));
    const percent = Math.round(shown * 100);
    fill.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", percent);
  }

  // The .wasm holds the code, the scene and the font, so its download is the whole wait. It compiles as
  // it arrives, while the page's script downloads beside it; a copy of the stream counts the bytes. The
  // stream gives them decoded, and a compressed answer's Content-Length counts them encoded: the bar
  // compares them with the file's own size, which the build writes here.
  const wasmBytes = Number("@WASM_BYTES@");
  function compileWithProgress(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + " answered " + response.status);
      const total = wasmBytes || Number(response.headers.get("content-length")) || 0;
      if (response.body && total) count(response.clone().body.getReader(), total);
      if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then(WebAssembly.compile);
    });
  }
  function count(reader, total) {
    let done = 0;
    reader.read().then(function step(chunk) {
      if (chunk.done) return;
      done += chunk.value.length;
      progress(done, total);
      return reader.read().then(step);
    });
  }
  const compiled = compileWithProgress("@WASM@");
  compiled.then(function () { performance.mark("ll:wasm compiled"); }, function () {});

  const filesFailed = "The game's files could not be loaded. Check the connection and reload the page.";
  window.Module = {
    canvas: document.getElementById("canvas"),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    instantiateWasm: function (imports, done) {
      performance.mark("ll:glue");
      compiled
        .then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) {
            performance.mark("ll:wasm ready");
            done(instance, module);
          });
        })
        .catch(function (e) { console.warn(e); fail(filesFailed); });
      return {};
    },
    onAbort: function () { fail("The game stopped unexpectedly. Reload the page to play again."); },
    llReady: function () {
      progress(1, 1);
      cover.style.display = "none";
      window.llFirstFrameMs = performance.now();
      // The offline copy takes the files this visit loaded from the browser's cache; it waits for the
      // start all the same, as the worker's own start is work the first frame need not wait for.
      if ("serviceWorker" in navigator && location.protocol !== "file:")
        navigator.serviceWorker.register("sw.js").catch(function (e) { console.warn("No offline copy: " + e.message); });
    },
    llFail: fail,
    // What a screen reader should say now that the game shows another screen.
    llAnnounce: function (text) { announce.textContent = text; },
    // What became of the save, over the game for a while or until tapped away: the game plays on beneath.
    llNotice: function (text) {
      const notice = document.createElement("div");
      notice.id = "notice";
      notice.setAttribute("role", "status");
      notice.textContent = text;
      notice.onclick = function () { notice.remove(); };
      document.body.appendChild(notice);
      setTimeout(function () { notice.remove(); }, 10000);
    },
    // The page's safe-area insets in CSS pixels: 0 top, 1 right, 2 bottom, 3 left.
    llInset: function (side) {
      const style = getComputedStyle(inset);
      return parseFloat([style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side]) || 0;
    },
  };

  const script = document.createElement("script");
  script.src = "@GLUE@";
  script.onerror = function () { fail(filesFailed); };
  const start = function () { document.body.appendChild(script); };

  // One game per save, as on a desktop: the tab holding the save's lock plays. Another tab says so and
  // offers to take the game over, which stops the first; a tab that lost the save never writes it again.
  let started = false;
  function playHere(text, take) {
    fail(text);
    const here = document.createElement("button");
    here.textContent = "Play here instead";
    here.onclick = function () {
      here.remove();
      take();
    };
    cover.appendChild(here);
  }
  Module["llElsewhere"] = function () {
    Module["llStopped"] = true;
    for (const c of contexts) c.suspend();
    playHere("Lumber Lanes is now playing in another tab.", function () {
      markTaking();  // this tab's game is older than the save: it starts afresh, taking the save
      location.reload();
    });
  };
  // A reload that is to take the save over says so to itself; storage the page may not use says nothing.
  function markTaking() {
    try { sessionStorage.setItem("lumberlanes-take", "1"); } catch (e) {}
  }
  function wasTaking() {
    try {
      const was = sessionStorage.getItem("lumberlanes-take") !== null;
      sessionStorage.removeItem("lumberlanes-take");
      return was;
    } catch (e) {
      return false;
    }
  }
  function holdSave(options) {
    return navigator.locks.request("lumberlanes-save", options, function () {
      started = true;
      start();
      return new Promise(function () {});  // held while the page lives
    });
  }
  function lost() {
    if (started) Module["llElsewhere"]();
    else playHere("Lumber Lanes is open in another tab.", takeSave);
  }
  function takeSave() {
    message.setAttribute("role", "status");
    message.textContent = "Loading…";
    bar.style.display = "";
    holdSave({ steal: true }).catch(lost);
  }
  if (!navigator.locks) {
    start();  // the storage's revision still keeps an older store off a newer one
  } else if (wasTaking()) {
    takeSave();
  } else {
    // A reload's previous page may still be letting go of the lock: it gets a moment.
    const waiting = new AbortController();
    setTimeout(function () { waiting.abort(); }, 2000);  // once the lock is held, this changes nothing
    holdSave({ signal: waiting.signal }).catch(lost);
  }
})();
