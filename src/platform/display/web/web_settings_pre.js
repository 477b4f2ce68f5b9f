// Runs inside the module before main(): the settings the page gives (DROMB_SPEED, DROMB_SEED,
// DROMB_SCRIPT from its query string) become the program's environment, where the platform reads them.
Module.preRun = [].concat(Module.preRun || [], function () {
  Object.assign(ENV, Module.settings || {});
});
