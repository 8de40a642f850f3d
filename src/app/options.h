// options.ini: the user's settings.
#pragma once

namespace colvaro {

void ReadOptions();   // "options.ini" into GlobalState
void WriteOptions();  // GlobalState back into "options.ini"

}  // namespace colvaro
