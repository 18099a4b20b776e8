// The browser side of the page: the game's files from the loader's packages, the canvas at
// 5:3 with plain bands, touches and keys, the lifecycle (hidden, or a phone held upright),
// full screen, Web Audio, the books in IndexedDB, and window.grillvane for automation.
// Appended to the emscripten module, so FS, IDBFS and MEMFS are in scope here; the loader
// (index.html) has set Module up with the first screen's packages in Module.gvLoader.
(function () {
  'use strict';
  var DESIGN_W = 800, DESIGN_H = 480;
  var BOOKS = '/books';
  var HELD_MOVES = 256;  // moves held while the rest of the art comes; past that, only downs and ups
  var params = new URLSearchParams(location.search);
  var automation = params.has('automation');
  var canvas = document.getElementById('canvas');
  var loader = Module.gvLoader;
  var started = false;
  var storageKept = true;

  // ---- the game's files -----------------------------------------------------------------------
  // Written into the in-memory file system as their packages come; `coming` holds a promise
  // for every file of a package not yet in.
  var coming = new Map();
  var put = new Set();  // the packages in, by name
  function putPackage(got) {
    put.add(got.info.url);
    got.info.files.forEach(function (entry) {
      var path = entry[0], at = entry[1], size = entry[2];
      var slash = path.lastIndexOf('/');
      FS.createPath('/', path.slice(1, slash), true, true);
      FS.createDataFile(path.slice(0, slash), path.slice(slash + 1), got.data.subarray(at, at + size), true, false, true);
      var waiting = coming.get(path);
      coming.delete(path);
      if (waiting) waiting.resolve();
    });
    if (started && got.info.scale !== null) Module._gv_art_arrived(got.info.scale, artWhole(got.info.scale) ? 1 : 0);
  }
  function expectLater() {
    loader.files.packages.forEach(function (p) {
      if (p.phase === 'first' || (p.scale !== null && p.scale !== loader.scale)) return;
      p.files.forEach(function (entry) {
        var waiting = {};
        waiting.promise = new Promise(function (resolve) { waiting.resolve = resolve; });
        coming.set(entry[0], waiting);
      });
    });
  }
  expectLater();

  // The rest of the art (and the second face) must be in before the game leaves its first
  // screen: until then input is held, and given to the game in order once it is.
  var rest = { in: false, held: [], shown: false, promise: null };
  var restBox = document.getElementById('rest');
  function showRest(fraction) {
    restBox.querySelector('.bar > div').style.width = Math.floor(fraction * 100) + '%';
  }
  function holdOrPass(run) {
    if (rest.in) { run(); return; }
    rest.held.push(run);
    if (!rest.shown) { rest.shown = true; restBox.hidden = false; }
  }
  restBox.querySelector('button').addEventListener('click', function () {
    restBox.querySelector('.text').textContent = 'Getting the rest of the kitchen…';
    this.hidden = true;
    loader.retryLater();
  });
  Module.gvLaterFailed = function () {
    restBox.querySelector('.text').textContent = 'The rest of the game could not be downloaded.';
    restBox.querySelector('button').hidden = false;
    if (!rest.in) restBox.hidden = false;
  };
  function fetchRest() {
    if (rest.promise) return rest.promise;
    var restLeft = loader.files.packages.filter(function (p) {
      return p.phase === 'rest' && (p.scale === null || p.scale === loader.scale);
    }).length;
    rest.promise = loader.later(function (got) {
      putPackage(got);
      if (got.info.phase === 'rest' && --restLeft === 0) restArrived();
    }, showRest);
    if (restLeft === 0) restArrived();
    return rest.promise;
  }
  function restArrived() {
    rest.in = true;
    restBox.hidden = true;
    performance.mark('grillvane-rest');
    var held = rest.held;
    rest.held = [];
    held.forEach(function (run) { run(); });
  }

  // ---- the pictures of other scales -----------------------------------------------------------
  // The loader brought the pictures of the scale the canvas drew at when the page opened, and
  // the rest phase brings the rest of them. When the canvas comes to draw at another scale (a
  // zoom, a window moved to a finer screen) its pictures are fetched then; until they are in
  // the engine draws the pictures in hand, stretched. One that did not come is asked for again
  // at the next look (a resize, the link back).
  var otherArt = new Map();  // scale -> promise: every picture of it came
  function artWhole(s) {
    var list = loader.ofScale('first', s).concat(loader.ofScale('rest', s));
    return list.length > 0 && list.every(function (p) { return put.has(p.url); });
  }
  function fetchArt(s) {
    if (s === loader.scale) return fetchRest().then(function () { return artWhole(s); });
    if (!otherArt.has(s)) {
      otherArt.set(s, loader.art(s, function (p) { return put.has(p.url); }, putPackage).then(function (whole) {
        if (!whole) otherArt.delete(s);
        return whole;
      }));
    }
    return otherArt.get(s);
  }
  // The scale in hand is the rest phase's (after the first frame).
  function followArt() {
    var s = started ? Module._gv_art_scale() : loader.scale;
    return s === loader.scale ? Promise.resolve(true) : fetchArt(s);
  }
  window.addEventListener('online', followArt);

  // ---- the books in IndexedDB -------------------------------------------------------------
  // Every change under /books (a write, a rename, a removal: SQLite's commits and journal, the
  // preference store's flushes, synced or not) asks for a sync; the sync itself runs once the
  // wasm call that asked has returned, so it never copies a transaction half done.
  var sync = { running: false, again: false, waiters: [], timer: null };
  function syncNow() {
    if (sync.timer !== null) { clearTimeout(sync.timer); sync.timer = null; }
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
  function inBooks(path) { return typeof path === 'string' && (path === BOOKS || path.indexOf(BOOKS + '/') === 0); }
  function nodePath(node) { try { return FS.getPath(node); } catch (e) { return ''; } }
  function watch(table, name, pathOf) {
    var previous = table[name];
    table[name] = function () {
      if (inBooks(pathOf.apply(null, arguments))) requestSync();
      return previous ? previous.apply(this, arguments) : 0;
    };
  }
  function watchBooks() {
    var ops = MEMFS.ops_table;
    if (!ops) return;
    watch(ops.file.stream, 'write', function (stream) { return stream.path; });
    watch(ops.file.stream, 'fsync', function (stream) { return stream.path; });
    watch(ops.file.node, 'setattr', function (node) { return nodePath(node); });
    watch(ops.dir.node, 'rename', function (node, newDir) { return nodePath(newDir); });
    watch(ops.dir.node, 'unlink', function (parent) { return nodePath(parent); });
    watch(ops.dir.node, 'rmdir', function (parent) { return nodePath(parent); });
  }
  function tellNothingKept() {
    var notice = document.getElementById('notice');
    notice.textContent = 'This browser does not let the page keep anything: your books and settings last until the page closes.';
    notice.hidden = false;
    setTimeout(function () { notice.hidden = true; }, 8000);
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    loader.first.forEach(putPackage);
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

  // ---- the canvas -----------------------------------------------------------------------------
  // At 5:3 between plain bands, drawn at the screen's pixel ratio (in automation the design
  // size at that ratio), the game drawn for its pixels; a new ratio (a window dragged to another
  // screen, a zoom) re-sizes it as a resize does. Browsers do not all tell of a new ratio, so
  // each frame looks.
  var laidOutRatio = 0;
  function layout() {
    var box = loader.canvasLayout();
    laidOutRatio = box.ratio;
    canvas.style.width = box.cssW + 'px';
    canvas.style.height = box.cssH + 'px';
    if (box.width !== canvas.width || box.height !== canvas.height) {
      canvas.width = box.width; canvas.height = box.height;
      if (started) {
        Module._gv_resize(box.width, box.height);
        followArt();
      }
    }
    turned();
  }
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);

  // ---- touches and keys -----------------------------------------------------------------------
  var pointers = new Map();  // pointerId -> small touch id
  var DOWN = 0, MOVE = 1, UP = 2, CANCEL = 3;  // a pointer's phases, as gv_touch takes them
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
      if (phase === UP && e.pointerType === 'touch') askFullScreen();
      if (!started) return;
      var id;
      if (phase === DOWN) {
        id = freeId();
        pointers.set(e.pointerId, id);
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      } else {
        if (!pointers.has(e.pointerId)) return;
        id = pointers.get(e.pointerId);
        if (phase === UP || phase === CANCEL) pointers.delete(e.pointerId);
      }
      var p = designPoint(e);
      if (phase === MOVE && !rest.in && rest.held.length >= HELD_MOVES) return;
      holdOrPass(function () { Module._gv_touch(phase, id, p.x, p.y); });
    };
  }
  canvas.addEventListener('pointerdown', pointer(DOWN));
  canvas.addEventListener('pointermove', pointer(MOVE));
  canvas.addEventListener('pointerup', pointer(UP));
  canvas.addEventListener('pointercancel', pointer(CANCEL));
  ['touchstart', 'touchmove', 'gesturestart', 'dblclick', 'contextmenu'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });
  window.addEventListener('keydown', function (e) {
    unlockAudio();
    if (e.key === 'Escape' || e.key === 'Backspace') {
      e.preventDefault();
      if (started && !e.repeat) holdOrPass(function () { Module._gv_back(); });
    }
  });

  // A phone's first tap asks for the whole screen, turned sideways, where the browser allows
  // it (an installed page already has it).
  var fullScreenAsked = false;
  function askFullScreen() {
    if (fullScreenAsked || automation) return;
    fullScreenAsked = true;
    var root = document.documentElement;
    var standalone = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (standalone || document.fullscreenElement || !root.requestFullscreen) return;
    root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).then(function () {
      console.debug('grillvane: full screen, held sideways');
    }, function (error) {
      console.debug('grillvane: full screen or the sideways lock refused: ' + (error && error.name || error));
    });
  }

  // ---- the lifecycle --------------------------------------------------------------------------
  // The game is in the background while the page is hidden and while a phone is held upright
  // (a notice asks to turn it): no frames, the sounds paused, the preferences written.
  var hidden = document.visibilityState === 'hidden', upright = false, inBackground = false;
  var turnBox = document.getElementById('turn');
  function isPhone() { return window.matchMedia('(pointer: coarse)').matches; }
  function turned() {
    var now = !automation && isPhone() && window.innerHeight > window.innerWidth;
    if (now === upright) return;
    upright = now;
    turnBox.hidden = !upright;
    lifecycle();
  }
  function lifecycle() {
    var background = hidden || upright;
    if (!started || background === inBackground) return;
    inBackground = background;
    if (background) {
      Module._gv_lifecycle(1);
      Module._gv_flush_preferences();
      syncNow();
    } else {
      Module._gv_lifecycle(0);
      if (!looping) { looping = true; requestAnimationFrame(loop); }
    }
  }
  document.addEventListener('visibilitychange', function () {
    hidden = document.visibilityState === 'hidden';
    lifecycle();
  });
  window.addEventListener('pagehide', function () { hidden = true; lifecycle(); });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) { hidden = document.visibilityState === 'hidden'; lifecycle(); }
  });

  // ---- sound ----------------------------------------------------------------------------------
  var audio = {
    ctx: null, buffers: new Map(), loading: new Map(),
    music: null,        // {path, loop, source, started, offset, paused}
    effects: new Map(), // id -> {source, path, started, paused, offset}
    // Music and effects each play through a gain of their own, the game's volumes (0 to 1),
    // kept from before the first touch for when the context is made.
    volume: { music: 1, effects: 1 }, gains: { music: null, effects: null },
  };
  function unlockAudio() {
    if (audio.ctx) { if (audio.ctx.state === 'suspended') audio.ctx.resume(); return; }
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.ctx = new Context();
    ['music', 'effects'].forEach(function (which) {
      var gain = audio.ctx.createGain();
      gain.gain.value = audio.volume[which];
      gain.connect(audio.ctx.destination);
      audio.gains[which] = gain;
    });
    if (audio.music && !audio.music.paused) startMusic(audio.music, 0);
  }
  // The decoded sound, once its file is in (null when there is none).
  function buffer(path) {
    if (audio.buffers.has(path)) return Promise.resolve(audio.buffers.get(path));
    if (audio.loading.has(path)) return audio.loading.get(path);
    var waiting = coming.get(path);
    var p = (waiting ? waiting.promise : Promise.resolve()).then(function () {
      var bytes;
      try { bytes = FS.readFile(path); } catch (e) { return null; }
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      return audio.ctx.decodeAudioData(copy).then(function (b) {
        audio.buffers.set(path, b); return b;
      }, function () {
        console.warn('grillvane: ' + path + ' cannot be decoded'); return null;
      });
    });
    audio.loading.set(path, p);
    p.then(function () { audio.loading.delete(path); });
    return p;
  }
  function startMusic(music, offset) {
    if (!audio.ctx) return;
    buffer(music.path).then(function (b) {
      if (!b || audio.music !== music || music.paused || music.source) return;
      var source = audio.ctx.createBufferSource();
      source.buffer = b;
      source.loop = music.loop;
      source.connect(audio.gains.music);
      source.start(0, offset % b.duration);
      music.source = source;
      music.started = audio.ctx.currentTime - offset;
      music.duration = b.duration;
    });
  }
  function stopSource(s) { if (s) { try { s.stop(); } catch (e) {} s.disconnect(); } }
  Module.gvAudio = {
    volume: function (which, percent) {
      audio.volume[which] = percent / 100;
      if (audio.gains[which]) audio.gains[which].gain.value = audio.volume[which];
    },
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
      // Nothing is heard before the first touch, nor a sound whose file has not come yet:
      // heard later it would belong to another moment.
      if (!audio.ctx || coming.has(path)) return;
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
    source.connect(audio.gains.effects);
    source.onended = function () { if (audio.effects.get(id) === e && e.source === source) audio.effects.delete(id); };
    source.start(0, offset);
    e.source = source;
    e.started = audio.ctx.currentTime - offset;
  }

  // ---- "Share" --------------------------------------------------------------------------------
  // The game hands the screen as PNG bytes while the tap is being handled, so the share sheet
  // opens inside the player's gesture; a browser without one gets the picture downloaded.
  // What became of it goes to the game's log, as the window's saving does.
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
  function gameLog(line) { Module.ccall('gv_log', null, ['string'], [line]); }
  Module.gvShare = function (bytes) {
    var blob = new Blob([bytes], { type: 'image/png' });
    var name = shareName(new Date());
    var file = new File([blob], name, { type: 'image/png' });
    var canShare = false;
    try { canShare = !!(navigator.canShare && navigator.share && navigator.canShare({ files: [file] })); } catch (e) {}
    if (!canShare) {
      download(blob, name);
      gameLog('Share: downloaded the screen as ' + name);
      return;
    }
    navigator.share({ files: [file], title: 'Grillvane' }).then(function () {
      gameLog('Share: shared the screen as ' + name);
    }, function (err) {
      if (err && err.name === 'AbortError') {
        gameLog('Share: the share sheet was closed');
        return;
      }
      // A sheet that refuses (no gesture left, a policy) still leaves the player the picture.
      download(blob, name);
      gameLog('Share: the share sheet refused (' + (err && err.name || err) + '); downloaded the screen as ' + name);
    });
  };

  // ---- the frame loop and automation ----------------------------------------------------------
  var stats = { frames: 0, rafMs: [], wasmMs: [], first: null };
  var lastRaf = null, looping = false;
  function loop(now) {
    if (inBackground) { looping = false; lastRaf = null; return; }  // back at the foreground
    requestAnimationFrame(loop);
    if ((window.devicePixelRatio || 1) !== laidOutRatio) layout();
    if (lastRaf !== null) stats.rafMs.push(now - lastRaf);
    lastRaf = now;
    var spent = Module._gv_frame(now);
    stats.wasmMs.push(spent);
    if (stats.rafMs.length > 600) { stats.rafMs.shift(); stats.wasmMs.shift(); }
    stats.frames++;
    if (stats.first === null && Module._gv_frames_drawn() > 0) {
      stats.first = performance.now();
      performance.mark('grillvane-first-frame');
      loader.hide();
      fetchRest();
    }
  }

  function fail(message) { loader.fail(message); }

  Module.onRuntimeInitialized = function () {
    performance.mark('grillvane-runtime');  // wasm instantiated, the first files and the books in
    watchBooks();
    layout();
    if (!Module._gv_start(automation ? 1 : 0, storageKept ? 1 : 0, canvas.width, canvas.height)) {
      fail('This browser cannot draw the game: WebGL gives no working context here.');
      return;
    }
    started = true;
    performance.mark('grillvane-started');  // WebGL context made, the game launched
    followArt();  // the canvas may have changed while the files came
    loader.letThrough();  // a tap before the first frame's paint is the game's already
    if (!storageKept) tellNothingKept();
    canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); }, false);
    canvas.addEventListener('webglcontextrestored', function () { Module._gv_context_lost(); }, false);
    lifecycle();
    if (!inBackground) { looping = true; requestAnimationFrame(loop); }
    if (automation) {
      // Scripts may go anywhere at once: every file is in before the first line runs.
      fetchRest().then(followArt).then(function () { loader.hide(); loader.ready(); });
    } else {
      loader.ready();
    }
  };

  function call(name, arg) {
    return Module.ccall(name, 'string', arg === undefined ? [] : ['string'], arg === undefined ? [] : [arg]);
  }
  // One line of the runner's language: its dump line for `dump`, else undefined; its error,
  // numbered as the runner numbers lines, thrown.
  function command(line) {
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
  }
  Object.assign(window.grillvane, {
    command: command,
    // The same as command('dump'): a line of the script, refused after `quit`.
    dump: function () { return command('dump'); },
    // Resolves once every write to the books and the preferences so far is in IndexedDB.
    saved: saved,
    storageKept: function () { return storageKept; },
    // The version of the page's files (the list's content hash).
    version: function () { return loader.files.version; },
    // Brings every picture of that scale (1 to 3) onto the page, for screenshots at it.
    fetchArt: function (s) {
      if (!started) return Promise.reject(new Error('the page is not ready'));
      if ([1, 2, 3].indexOf(s) < 0) return Promise.reject(new Error(s + ' is not a scale of the art (1 to 3)'));
      return fetchArt(s).then(function (whole) {
        if (!whole) throw new Error('the pictures of scale ' + s + ' did not come');
      });
    },
    // A file the page wrote (a screenshot), as base64.
    file: function (path) {
      var bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    // What is heard: the audio context's state ('none' before the first touch), the music
    // playing, how many effects have started since the page opened, and the music's and the
    // effects' gains in the graph (null before the first touch).
    sound: function () {
      var m = audio.music;
      function gain(which) { return audio.gains[which] ? audio.gains[which].gain.value : null; }
      return { context: audio.ctx ? audio.ctx.state : 'none', music: m ? m.path : null,
               musicPlaying: !!(m && m.source), effectsStarted: effectsStarted,
               musicGain: gain('music'), effectsGain: gain('effects') };
    },
    // Frame times of the last 600 frames: requestAnimationFrame to requestAnimationFrame,
    // and the wasm's own tick and draw, in milliseconds; frames run and frames drawn.
    stats: function () {
      return { frames: stats.frames, drawn: started ? Module._gv_frames_drawn() : 0, firstFrame: stats.first,
               restIn: rest.in, background: inBackground, rafMs: stats.rafMs.slice(), wasmMs: stats.wasmMs.slice() };
    },
  });
})();
