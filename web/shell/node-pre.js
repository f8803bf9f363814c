// Under node the program runs like the desktop one: it sees the process's environment (the store's
// FERRIS_PARK_DATA, HOME), and its exit status is the process's, also when a run ends from the frame
// loop after main has returned.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  Object.keys(process.env).forEach(function (name) {
    ENV[name] = process.env[name];
  });
});
Module['onExit'] = function (status) {
  process.exitCode = status;
};
