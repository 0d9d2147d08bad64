#pragma once
// The loading step that runs the two developer generators of the game
// tables (GenGameMode, GenMapButtonPos): only with PROCESS_LEVEL of Config
// on, and only on Windows or Mac. Answers whether they ran.
bool RunTableGenerators();
