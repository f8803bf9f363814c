// Starts the game's program in the page: checks for WebGL 2, turns the URL query into the program's
// options, shows a loading bar while the data downloads, and exposes window.ferris to tests.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var bar = document.querySelector('#bar > div');
  var message = document.getElementById('message');

  var ferris = (window.ferris = { run: null, firstFrameMs: null, errors: [], storeWrites: 0 });

  function showMessage(text) {
    message.textContent = text;
    message.style.display = 'flex';
    loading.style.display = 'none';
  }

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('no offline copy: ' + error);
    });
  }

  // The check makes the game's own context, with the attributes the game asks for (SDL's defaults:
  // no alpha, depth, stencil, multisampling unless ?samples=1): the program then gets this one back
  // instead of paying for a second context.
  var samples = Number(new URLSearchParams(location.search).get('samples') || 4);
  var probe = canvas.getContext('webgl2', { alpha: false, depth: true, stencil: true, antialias: samples > 1,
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
      onRunEnded: function (result) {
        ferris.run = result;
        if (result.exitCode !== 0) showMessage('The game stopped: ' + (ferris.errors.slice(-1)[0] || 'exit ' + result.exitCode));
      },
    },
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.warn(text);
      ferris.errors.push(text);
    },
    setStatus: function (text) {
      var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (parts) bar.style.width = (100 * parts[1] / parts[2]).toFixed(1) + '%';
    },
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
