# The program's version, for the main build and the fuzz build alike.
set(NUVELO_VERSION 3.1.0)
