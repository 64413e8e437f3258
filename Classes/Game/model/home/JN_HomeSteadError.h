#pragma once

/// The text of a Home Land error code from the server's 20204 push: entry
/// code mod 28 of the error table (codes 0 and 1 are empty). The same code
/// gives the same pointer, valid for the life of the program.
const char* getHomeSteadError(int code);
