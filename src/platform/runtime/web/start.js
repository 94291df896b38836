// The page around the game: fetches the program and its files with a loading bar, starts it on the
// canvas, and gives it what a browser has in place of a phone's: the back gesture as the back key,
// full screen, sound once the first touch allows it, a pause while the page is hidden, the offline
// worker, and a word when the browser keeps no files.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.getElementById('bar');
  var notice = document.getElementById('notice');
  var fullScreenButton = document.getElementById('fullscreen');
  var params = new URLSearchParams(location.search);

  // What tests and benchmarks read: when the page started and its first frame was drawn, the
  // frames drawn, the run report (report=1) and how the run ended. A test may hold the game after
  // a frame (holdAfter resolves once it is held), send the devices' events, and let it go on: the
  // events land in the very next frame, so with fixed=1 a run with real touches repeats exactly.
  window.pageStartedAt = performance.now();
  window.firstFrameAt = null;
  window.lastFrameAt = null;
  window.runReport = null;
  window.runEnded = null;
  var hold = null;
  window.bonerally = {
    frames: 0,
    holdAfter: function (frame) {
      return new Promise(function (resolve) { hold = { frame: frame, resolve: resolve }; });
    },
    goOn: function () { Module.resumeMainLoop(); },
    sound: function () { return audioContexts.map(function (context) { return context.state; }); },
  };

  function say(text, seconds) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(say.timer);
    say.timer = setTimeout(function () { notice.hidden = true; }, seconds * 1000);
  }

  // Sound: browsers start an audio context only in answer to a touch, a click or a key. Every
  // context the game's sound makes is resumed at the first such, and held while the page is hidden.
  var audioContexts = [];
  var BrowserAudioContext = window.AudioContext || window.webkitAudioContext;
  if (BrowserAudioContext) {
    var GameAudioContext = function (options) {
      var context = new BrowserAudioContext(options);
      audioContexts.push(context);
      return context;
    };
    GameAudioContext.prototype = BrowserAudioContext.prototype;
    window.AudioContext = window.webkitAudioContext = GameAudioContext;
  }
  function resumeSound() {
    if (document.hidden) return;
    audioContexts.forEach(function (context) {
      if (context.state === 'suspended') context.resume();
    });
  }
  ['pointerdown', 'pointerup', 'touchend', 'keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, true);
  });
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      audioContexts.forEach(function (context) {
        if (context.state === 'running') context.suspend();
      });
    } else {
      resumeSound();
    }
  });

  // No browser gestures on the game: no scrolling, zooming, selecting or long-press menu.
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // Full screen: F11 as on the desktop, and a small button for touch screens.
  function fullScreenElement() { return document.fullscreenElement || document.webkitFullscreenElement; }
  function switchFullScreen() {
    var page = document.documentElement;
    if (fullScreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    var request = page.requestFullscreen || page.webkitRequestFullscreen;
    if (!request) return;
    var asked = request.call(page, { navigationUI: 'hide' });
    // A phone turned sideways stays so while the game fills its screen.
    if (asked && asked.then) {
      asked.then(function () {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
      }).catch(function () {});
    }
  }
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'F11') return;
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) switchFullScreen();
  }, true);
  window.addEventListener('keyup', function (e) {
    if (e.key === 'F11') e.stopImmediatePropagation();
  }, true);
  // The button is for touch screens (a keyboard has F11), where the page can fill the screen.
  var canFillScreen = !!(document.documentElement.requestFullscreen || document.documentElement.webkitRequestFullscreen);
  var touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  function showFullScreenButton() { fullScreenButton.hidden = !canFillScreen || !touchScreen || !!fullScreenElement() || !playing; }
  fullScreenButton.addEventListener('click', switchFullScreen);
  document.addEventListener('fullscreenchange', showFullScreenButton);
  document.addEventListener('webkitfullscreenchange', showFullScreenButton);

  // The back gesture (or the browser's back button) is the game's back key: the page keeps one
  // step of history of its own to take it. When the game quits (back on the main menu) the page
  // goes back for real.
  var playing = false;
  history.pushState({ game: true }, '');
  window.addEventListener('popstate', function () {
    if (!playing) return;
    history.pushState({ game: true }, '');
    Module._bonerally_back();
  });

  var lastLine = '';
  var errors = [];
  var Module = window.Module = {
    canvas: canvas,
    print: function (line) {
      lastLine = line;
      console.log(line);
    },
    printErr: function (line) {
      errors.push(line);
      console.warn(line);
    },
    onFrame: function () {
      window.lastFrameAt = performance.now();
      var frames = ++window.bonerally.frames;
      if (hold && frames >= hold.frame) {
        Module.pauseMainLoop();
        var held = hold;
        hold = null;
        held.resolve(frames);
      }
    },
    onFirstFrame: function () {
      window.firstFrameAt = performance.now();
      playing = true;
      loading.hidden = true;
      showFullScreenButton();
    },
    onRunEnd: function (code, quit) {
      playing = false;
      window.runEnded = { code: code, quit: quit };
      if (params.get('report') === '1' && code === 0) {
        try {
          window.runReport = JSON.parse(lastLine);
        } catch (e) {
          console.warn('The run report did not read as JSON: ' + e);
        }
      }
      showFullScreenButton();
      if (quit) {
        document.getElementById('bye').hidden = false;
        if (history.length > 2) history.go(-2);
      }
    },
    onStartFailed: function () {
      loading.hidden = true;
      document.getElementById('failed').hidden = false;
      document.getElementById('why').textContent = errors.join('\n');
      window.runEnded = { code: 1, quit: false };
    },
    onStorageRefused: function (what, why) {
      var text = what === 'read'
        ? 'This browser keeps no files for the game here (a private window?): progress lasts until the page closes.'
        : what === 'another tab'
          ? 'The game is open in another tab too, which keeps its files: progress here lasts until this page closes.'
          : 'This browser stopped keeping the game\'s files: progress from now on lasts until the page closes.';
      console.warn(text + ' (' + why + ')');
      say(text, 8);
    },
    // The files arrive with the page's own loading bar; the program is handed them.
    getPreloadedPackage: function (name) { return files['bonerally.data']; },
    locateFile: function (name) { return name; },
  };

  var files = {};
  function fetchWithProgress(name, progress) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      var total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var parts = [];
      var received = 0;
      function pump() {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(received);
            var at = 0;
            parts.forEach(function (part) { whole.set(part, at); at += part.length; });
            return whole.buffer;
          }
          parts.push(step.value);
          received += step.value.length;
          progress(received, total);
          return pump();
        });
      }
      return pump();
    });
  }

  var names = ['bonerally.wasm', 'bonerally.data'];
  var loaded = {}, sizes = {};
  function showProgress() {
    var got = 0, all = 0;
    names.forEach(function (n) { got += loaded[n] || 0; all += sizes[n] || 0; });
    bar.style.width = (all ? Math.min(100, 100 * got / all) : 0) + '%';
  }
  function addScript(src) {
    return new Promise(function (resolve, reject) {
      var script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = function () { reject(new Error(src)); };
      document.body.appendChild(script);
    });
  }
  // After one visit the game loads and plays with no network: the offline worker keeps every
  // file. On a first visit the files are fetched once it is in charge, so it keeps them as they
  // pass instead of fetching them a second time.
  function offlineWorker() {
    if (!('serviceWorker' in navigator) || params.get('worker') === '0') return Promise.resolve();
    return navigator.serviceWorker.register('worker.js').then(function () {
      if (navigator.serviceWorker.controller) return;
      return new Promise(function (resolve) {
        navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
        setTimeout(resolve, 5000);  // a worker slow to start: the page loads without it this time
      });
    }).catch(function (error) {
      console.warn('The game cannot be kept for offline play: ' + error);
    });
  }

  offlineWorker().then(function () {
    return Promise.all(names.map(function (name) {
      return fetchWithProgress(name, function (got, total) {
        loaded[name] = got;
        sizes[name] = total;
        showProgress();
      }).then(function (buffer) { files[name] = buffer; });
    }));
  }).then(function () {
    Module.wasmBinary = files['bonerally.wasm'];
    return addScript('bonerally-data.js');
  }).then(function () {
    return addScript('bonerally.js');
  }).catch(function (error) {
    loading.hidden = true;
    document.getElementById('failed').hidden = false;
    document.getElementById('why').textContent = 'The game\'s files did not arrive: ' + error.message;
  });

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
})();
