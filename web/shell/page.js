// Starts the game's program in the page: checks for WebGL 2, turns the URL query into the program's
// options, shows a loading bar while the data downloads, and exposes window.ferris to tests.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.querySelector('#bar > div');
  var message = document.getElementById('message');

  var notice = document.getElementById('notice');
  var ferris = (window.ferris = { run: null, firstFrameMs: null, errors: [], notices: [], storeWrites: 0 });
  // The most the 3D scene is drawn at: about a phone screen at twice the density of CSS pixels.
  var RENDER_BUDGET_MEGAPIXELS = 1.0;
  // The longest query the page hands to the program; any real one is a few dozen characters.
  var MAX_QUERY = 16384;
  // A line longer than this (a pasted value echoed back) is cut where it is shown.
  var MAX_SHOWN = 300;

  function shown(text) {
    return text.length > MAX_SHOWN ? text.slice(0, MAX_SHOWN) + '\u2026' : text;
  }

  function showMessage(text) {
    message.textContent = shown(text);
    message.style.display = 'flex';
    loading.style.display = 'none';
  }

  // A problem the game plays on through, shown for a while over the top of the game.
  var noticeTimer = null;
  function showNotice(text) {
    ferris.notices.push(text);
    notice.textContent = shown(text);
    notice.style.display = 'block';
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.style.display = 'none'; }, 8000);
  }

  // A run that cannot start ends as a failed run does: one line on the page, exit status 2.
  function refuse(line) {
    console.warn(line);
    ferris.errors.push(line);
    ferris.run = { exitCode: 2 };
    showMessage('The game stopped: ' + line);
  }

  // Every load asks for a new service worker (its script skips the HTTP cache): a new build installs
  // at once and serves the page from the next load on. A page an old worker serves starts its frames
  // once the answer came, at most WORKER_WAIT_MS later (its files come from that worker's copy, so
  // quickly): a page that draws slowly left the browser no time to start the new worker, and the update
  // waited for as long as the game played. A first visit has nothing to update and starts at once.
  var WORKER_WAIT_MS = 5000;
  var workerChecked = Promise.resolve();
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    var update = navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
      .then(function (registration) { return registration.update(); })
      .then(function () { ferris.workerCheckedMs = performance.now(); })
      .catch(function (error) { console.warn('no offline copy: ' + error); });
    if (navigator.serviceWorker.controller)
      workerChecked = Promise.race([update, new Promise(function (resolve) { setTimeout(resolve, WORKER_WAIT_MS); })]);
  }

  if (location.search.length > MAX_QUERY) {
    refuse('ferris-park: the address\'s options are ' + location.search.length + ' characters long, at most ' +
           MAX_QUERY);
    return;
  }

  // The check makes the game's own context, with the attributes the game asks for (SDL's defaults:
  // no alpha, depth, stencil, multisampling unless ?samples=1): the program then gets this one back
  // instead of paying for a second context.
  // With a pixel budget (the default: dense phone screens draw the scene at fewer pixels than they
  // show, see engine/render/RenderScale.h) the scene multisamples in a target of its own and the
  // canvas needs none.
  var params = new URLSearchParams(location.search);
  var samples = Number(params.get('samples') || 4);
  var budget = params.has('render-budget') ? params.get('render-budget') : String(RENDER_BUDGET_MEGAPIXELS);
  var probe = canvas.getContext('webgl2', { alpha: false, depth: true, stencil: true,
                                            antialias: !(Number(budget) > 0) && samples > 1,
                                            premultipliedAlpha: true, preserveDrawingBuffer: false });
  if (!probe) {
    showMessage('Ferris Park needs WebGL 2, which this browser does not offer (or has turned off). ' +
                'Try a current Chrome, Firefox or Safari, or turn on hardware acceleration.');
    ferris.unsupported = true;
    return;
  }

  // The URL query carries the headless options: ?bot=greedy&seconds=600&seed=1&report&trace.
  var query = new URLSearchParams(location.search);
  var args = [];
  ['bot', 'seconds', 'seed', 'samples', 'scene'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  ['headless', 'random-taps'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name);
  });
  args.push('--render-budget', budget);

  var rect = document.getElementById('game').getBoundingClientRect();
  var ratio = window.devicePixelRatio || 1;
  var width = Math.max(64, Math.round(rect.width));
  var height = Math.max(64, Math.round(rect.height));
  args.push('--width', String(width), '--height', String(height));
  // The notch and the home bar, from CSS, in the drawn pixels the game works in.
  var style = getComputedStyle(document.getElementById('safe-probe'));
  var inset = function (side) {
    return Math.round((parseFloat(style['padding' + side]) || 0) * ratio);
  };
  args.push('--safe-area', [inset('Top'), inset('Bottom'), inset('Left'), inset('Right')].join(','));

  var Module = {
    canvas: canvas,
    arguments: args,
    page: {
      onStored: function (error) {
        if (!error) ferris.storeWrites++;
      },
      onProblem: function (line) {
        console.warn(line);
        showNotice(line);
      },
      onRunEnded: function (result) {
        ferris.run = result;
        if (result.exitCode !== 0) showMessage('The game stopped: ' + (ferris.errors.slice(-1)[0] || 'exit ' + result.exitCode));
      },
    },
    print: function (text) {
      console.log(text);
    },
    // The program's one-line messages: a notice while it plays on, under the message once it stops.
    printErr: function (text) {
      console.warn(text);
      ferris.errors.push(text);
      showNotice(text);
    },
    setStatus: function (text) {
      var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (parts) bar.style.width = (100 * parts[1] / parts[2]).toFixed(1) + '%';
    },
    preRun: [function () {
      Module.addRunDependency('worker-update');
      workerChecked.then(function () { Module.removeRunDependency('worker-update'); });
    }],
    onRuntimeInitialized: function () {
      ferris.runtimeReadyMs = performance.now();
      bar.style.width = '100%';
    },
    postRun: [function () {
      ferris.mainReturnedMs = performance.now();
      // The first frame comes from the next animation frame after main.
      var waitForFrame = function () {
        var status = Module.status();
        if (status.frames > 0) {
          ferris.firstFrameMs = performance.now();
          loading.style.display = 'none';
          return;
        }
        if (ferris.run === null) requestAnimationFrame(waitForFrame);
      };
      waitForFrame();
    }],
  };
  if (query.has('report')) args.push('--report', '/run/report.json');
  if (query.has('trace')) args.push('--trace', '/run/trace.jsonl');
  if (query.has('headless')) loading.style.display = 'none';
  ferris.args = args;
  ferris.status = function () {
    return Module.status();
  };
  window.Module = Module;
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    showMessage('The graphics context was lost. Reload the page to play on.');
  });

  var script = document.createElement('script');
  script.src = 'ferris-park.js';
  script.onerror = function () {
    showMessage('Ferris Park could not be loaded. Check the connection and reload.');
  };
  document.body.appendChild(script);
})();
