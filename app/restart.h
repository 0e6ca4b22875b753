#pragma once

// Starts the program's own executable again and tells the running program to
// end: its event loops return and it shuts down as after closing the main
// window. False, with nothing ended, when the new copy could not be started.
bool RestartProgram();
