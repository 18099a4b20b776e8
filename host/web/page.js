// The browser side of the page: the canvas at 5:3 with plain bands, touches and keys, the
// lifecycle, Web Audio, the books in IndexedDB, and window.grillvane for automation.
// Appended to the emscripten module, so FS, IDBFS and MEMFS are in scope here.
(function () {
  'use strict';
  var DESIGN_W = 800, DESIGN_H = 480;
  var BOOKS = '/books';
  var params = new URLSearchParams(location.search);
  var automation = params.has('automation');
  var canvas = document.getElementById('canvas');
  var started = false;
  var storageKept = true;

  // ---- the books in IndexedDB -------------------------------------------------------------
  // Every fsync under /books (SQLite at each commit, the preference store at each flush)
  // asks for a sync; the sync itself runs once the wasm call that asked has returned, so it
  // never copies a transaction half done.
  var sync = { running: false, again: false, waiters: [], timer: null };
  function syncNow() {
    sync.timer = null;
    if (!storageKept) { settle(); return; }
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    FS.syncfs(false, function (err) {
      sync.running = false;
      if (err) console.warn('grillvane: the books could not be written to IndexedDB: ' + err);
      if (sync.again) { sync.again = false; syncNow(); return; }
      settle();
    });
  }
  function settle() {
    var waiters = sync.waiters; sync.waiters = [];
    waiters.forEach(function (resolve) { resolve(); });
  }
  function requestSync() {
    if (sync.timer === null) sync.timer = setTimeout(syncNow, 0);
  }
  function saved() {
    return new Promise(function (resolve) {
      if (!sync.running && sync.timer === null) { resolve(); return; }
      sync.waiters.push(resolve);
    });
  }
  function hookFsync() {
    var fileOps = MEMFS.ops_table && MEMFS.ops_table.file && MEMFS.ops_table.file.stream;
    if (!fileOps) return;
    var previous = fileOps.fsync;
    fileOps.fsync = function (stream) {
      if (stream.path && stream.path.indexOf(BOOKS + '/') === 0) requestSync();
      return previous ? previous(stream) : 0;
    };
  }
  function tellNothingKept() {
    var notice = document.getElementById('notice');
    notice.textContent = 'This browser does not let the page keep anything: your books and settings last until the page closes.';
    notice.hidden = false;
    setTimeout(function () { notice.hidden = true; }, 8000);
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(BOOKS);
    try {
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, BOOKS);
    } catch (e) {
      storageKept = false;
      return;
    }
    addRunDependency('books');
    var done = false;
    function finish(ok) {
      if (done) return;
      done = true;
      storageKept = ok;
      removeRunDependency('books');
    }
    try {
      FS.syncfs(true, function (err) { finish(!err); });
    } catch (e) {
      finish(false);
    }
  });

  // ---- the canvas ---------------------------------------------------------------------------
  var backing = { w: DESIGN_W, h: DESIGN_H };
  function layout() {
    var w = window.innerWidth, h = window.innerHeight;
    var cssW = w, cssH = w * DESIGN_H / DESIGN_W;
    if (cssH > h) { cssH = h; cssW = h * DESIGN_W / DESIGN_H; }
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    var ratio = window.devicePixelRatio || 1;
    var bw = Math.max(1, Math.round(cssW * ratio)), bh = Math.max(1, Math.round(cssH * ratio));
    if (automation) { bw = DESIGN_W; bh = DESIGN_H; }
    if (bw !== canvas.width || bh !== canvas.height) {
      canvas.width = bw; canvas.height = bh;
      backing = { w: bw, h: bh };
      if (started) Module._gv_resize(bw, bh);
    }
  }
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);

  // ---- touches and keys ---------------------------------------------------------------------
  var pointers = new Map();  // pointerId -> small touch id
  function designPoint(e) {
    var r = canvas.getBoundingClientRect();
    return { x: (e.clientX - r.left) / r.width * DESIGN_W, y: (1 - (e.clientY - r.top) / r.height) * DESIGN_H };
  }
  function freeId() {
    var used = new Set(pointers.values());
    for (var id = 0; ; ++id) if (!used.has(id)) return id;
  }
  function pointer(phase) {
    return function (e) {
      e.preventDefault();
      unlockAudio();
      if (!started) return;
      var id;
      if (phase === 0) {
        id = freeId();
        pointers.set(e.pointerId, id);
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      } else {
        if (!pointers.has(e.pointerId)) return;
        id = pointers.get(e.pointerId);
        if (phase >= 2) pointers.delete(e.pointerId);
      }
      var p = designPoint(e);
      Module._gv_touch(phase, id, p.x, p.y);
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(3));
  ['touchstart', 'touchmove', 'gesturestart', 'dblclick', 'contextmenu'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });
  window.addEventListener('keydown', function (e) {
    unlockAudio();
    if (e.key === 'Escape' || e.key === 'Backspace') {
      e.preventDefault();
      if (started && !e.repeat) Module._gv_back();
    }
  });

  // ---- the lifecycle ------------------------------------------------------------------------
  var hidden = false;
  function goBackground() {
    if (!started || hidden) return;
    hidden = true;
    Module._gv_lifecycle(1);
    Module._gv_flush_preferences();
    syncNow();
  }
  function goForeground() {
    if (!started || !hidden) return;
    hidden = false;
    Module._gv_lifecycle(0);
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') goBackground(); else goForeground();
  });
  window.addEventListener('pagehide', goBackground);
  window.addEventListener('pageshow', function (e) { if (e.persisted) goForeground(); });

  // ---- sound --------------------------------------------------------------------------------
  var audio = {
    ctx: null, buffers: new Map(), loading: new Map(),
    music: null,        // {path, loop, source, started, offset, paused}
    effects: new Map(), // id -> {source, path, started, paused, offset}
  };
  function unlockAudio() {
    if (audio.ctx) { if (audio.ctx.state === 'suspended') audio.ctx.resume(); return; }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.ctx = new Context();
    if (audio.music && !audio.music.paused) startMusic(audio.music, 0);
  }
  function buffer(path) {
    if (audio.buffers.has(path)) return Promise.resolve(audio.buffers.get(path));
    if (audio.loading.has(path)) return audio.loading.get(path);
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return Promise.resolve(null); }
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    var p = audio.ctx.decodeAudioData(copy).then(function (b) {
      audio.buffers.set(path, b); audio.loading.delete(path); return b;
    }, function () {
      console.warn('grillvane: ' + path + ' cannot be decoded'); audio.loading.delete(path); return null;
    });
    audio.loading.set(path, p);
    return p;
  }
  function startMusic(music, offset) {
    if (!audio.ctx) return;
    buffer(music.path).then(function (b) {
      if (!b || audio.music !== music || music.paused || music.source) return;
      var source = audio.ctx.createBufferSource();
      source.buffer = b;
      source.loop = music.loop;
      source.connect(audio.ctx.destination);
      source.start(0, offset % b.duration);
      music.source = source;
      music.started = audio.ctx.currentTime - offset;
      music.duration = b.duration;
    });
  }
  function stopSource(s) { if (s) { try { s.stop(); } catch (e) {} s.disconnect(); } }
  Module.gvAudio = {
    preload: function (path) { if (audio.ctx) buffer(path); },
    music: function (path, loop) {
      if (audio.music) stopSource(audio.music.source);
      audio.music = { path: path, loop: loop, source: null, paused: false };
      startMusic(audio.music, 0);
    },
    stopMusic: function () { if (audio.music) stopSource(audio.music.source); audio.music = null; },
    pauseMusic: function () {
      var m = audio.music;
      if (!m || m.paused) return;
      m.paused = true;
      m.offset = m.source ? audio.ctx.currentTime - m.started : 0;
      stopSource(m.source); m.source = null;
    },
    resumeMusic: function () {
      var m = audio.music;
      if (!m || !m.paused) return;
      m.paused = false;
      startMusic(m, m.offset || 0);
    },
    effect: function (path, id) {
      if (!audio.ctx) return;  // nothing is heard before the first touch
      var e = { path: path, source: null, paused: false };
      audio.effects.set(id, e);
      buffer(path).then(function (b) {
        if (!b || audio.effects.get(id) !== e || e.paused) return;
        playEffectFrom(id, e, b, 0);
      });
    },
    stopEffect: function (id) {
      var e = audio.effects.get(id);
      if (e) { stopSource(e.source); audio.effects.delete(id); }
    },
    stopEffects: function () {
      audio.effects.forEach(function (e) { stopSource(e.source); });
      audio.effects.clear();
    },
    pauseEffects: function () {
      audio.effects.forEach(function (e) {
        if (e.paused) return;
        e.paused = true;
        e.offset = e.source ? audio.ctx.currentTime - e.started : 0;
        stopSource(e.source); e.source = null;
      });
    },
    resumeEffects: function () {
      audio.effects.forEach(function (e, id) {
        if (!e.paused) return;
        e.paused = false;
        buffer(e.path).then(function (b) { if (b && audio.effects.get(id) === e) playEffectFrom(id, e, b, e.offset || 0); });
      });
    },
  };
  var effectsStarted = 0;
  function playEffectFrom(id, e, b, offset) {
    if (offset === 0) effectsStarted++;
    if (offset >= b.duration) { audio.effects.delete(id); return; }
    var source = audio.ctx.createBufferSource();
    source.buffer = b;
    source.connect(audio.ctx.destination);
    source.onended = function () { if (audio.effects.get(id) === e && e.source === source) audio.effects.delete(id); };
    source.start(0, offset);
    e.source = source;
    e.started = audio.ctx.currentTime - offset;
  }

  // ---- "Share" ------------------------------------------------------------------------------
  // The game hands the screen as PNG bytes while the tap is being handled, so the share sheet
  // opens inside the player's gesture; a browser without one gets the picture downloaded.
  function two(n) { return (n < 10 ? '0' : '') + n; }
  function shareName(t) {
    return 'Grillvane-' + t.getFullYear() + two(t.getMonth() + 1) + two(t.getDate()) + '-' +
           two(t.getHours()) + two(t.getMinutes()) + two(t.getSeconds()) + '.png';
  }
  function download(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }
  Module.gvShare = function (bytes) {
    var blob = new Blob([bytes], { type: 'image/png' });
    var name = shareName(new Date());
    var file = new File([blob], name, { type: 'image/png' });
    var canShare = false;
    try { canShare = !!(navigator.canShare && navigator.share && navigator.canShare({ files: [file] })); } catch (e) {}
    if (!canShare) {
      download(blob, name);
      console.log('Share: downloaded the screen as ' + name);
      return;
    }
    navigator.share({ files: [file], title: 'Grillvane' }).then(function () {
      console.log('Share: shared the screen as ' + name);
    }, function (err) {
      if (err && err.name === 'AbortError') {
        console.log('Share: the share sheet was closed');
        return;
      }
      // A sheet that refuses (no gesture left, a policy) still leaves the player the picture.
      download(blob, name);
      console.log('Share: the share sheet refused (' + (err && err.name || err) + '); downloaded the screen as ' + name);
    });
  };

  // ---- the frame loop and automation --------------------------------------------------------
  var stats = { frames: 0, rafMs: [], wasmMs: [], first: null };
  var lastRaf = null;
  function loop(now) {
    requestAnimationFrame(loop);
    if (lastRaf !== null) stats.rafMs.push(now - lastRaf);
    lastRaf = now;
    var spent = Module._gv_frame(now);
    stats.wasmMs.push(spent);
    if (stats.rafMs.length > 600) { stats.rafMs.shift(); stats.wasmMs.shift(); }
    if (stats.frames++ === 0) {
      stats.first = performance.now();
      performance.mark('grillvane-first-frame');
    }
  }

  var readyResolve, readyReject;
  var ready = new Promise(function (resolve, reject) { readyResolve = resolve; readyReject = reject; });
  function fail(message) {
    var notice = document.getElementById('notice');
    notice.textContent = message;
    notice.hidden = false;
    readyReject(new Error(message));
  }

  Module.onRuntimeInitialized = function () {
    performance.mark('grillvane-runtime');  // wasm compiled, books loaded
    hookFsync();
    layout();
    if (!Module._gv_start(automation ? 1 : 0, storageKept ? 1 : 0, canvas.width, canvas.height)) {
      fail('This browser offers no WebGL: the game cannot be drawn.');
      return;
    }
    started = true;
    performance.mark('grillvane-started');  // WebGL context made, the game launched
    if (!storageKept) tellNothingKept();
    canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); }, false);
    canvas.addEventListener('webglcontextrestored', function () { Module._gv_context_lost(); }, false);
    requestAnimationFrame(loop);
    readyResolve();
  };

  function call(name, arg) {
    var text = Module.ccall(name, 'string', arg === undefined ? [] : ['string'], arg === undefined ? [] : [arg]);
    return text;
  }
  window.grillvane = {
    ready: ready,
    // One line of the runner's language; throws its error. Answers `dump` with the line.
    command: function (line) {
      if (!started) throw new Error('the page is not ready');
      var error = call('gv_command', String(line));
      if (error) {
        var e = new Error(error);
        var m = /^line (\d+): /.exec(error);
        if (m) e.line = Number(m[1]);
        throw e;
      }
      var answer = call('gv_answer');
      return answer ? answer : undefined;
    },
    dump: function () {
      if (!started) throw new Error('the page is not ready');
      return call('gv_dump');
    },
    // Resolves once every booking and preference flush so far is in IndexedDB.
    saved: saved,
    storageKept: function () { return storageKept; },
    // A file the page wrote (a screenshot), as base64.
    file: function (path) {
      var bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    // What is heard: the audio context's state ('none' before the first touch), the music
    // playing, and how many effects have started since the page opened.
    sound: function () {
      var m = audio.music;
      return { context: audio.ctx ? audio.ctx.state : 'none', music: m ? m.path : null,
               musicPlaying: !!(m && m.source), effectsStarted: effectsStarted };
    },
    // Frame times of the last 600 frames: requestAnimationFrame to requestAnimationFrame,
    // and the wasm's own tick and draw, in milliseconds.
    stats: function () { return { frames: stats.frames, firstFrame: stats.first, rafMs: stats.rafMs.slice(), wasmMs: stats.wasmMs.slice() }; },
  };
})();
