// Under node the program's exit status is the process's, also when a run ends from the frame loop
// after main has returned.
Module['onExit'] = function (status) {
  process.exitCode = status;
};
