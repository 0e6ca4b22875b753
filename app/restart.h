#pragma once

// Starts the program's own executable again and tells the running program to
// end: its event loops return and it shuts down as after closing the main
// window. False, with nothing ended, when the new copy could not be started.
bool RestartProgram();

// The argument a copy started by RestartProgram is given: it waits for its
// predecessor to let go of the data file.
inline constexpr char RestartedArgument[] = "--restarted";
