#pragma once

// Puts the whole plug-in back into its just-loaded state in this process:
// folder-station memory given back, handler lists emptied, state and settings
// as at load, Home's handlers registered again. For tests and the previewer,
// which run many lifetimes of the plug-in in one process.
void ResetPluginToLoaded();
