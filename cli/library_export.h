// A name that the library holding a function exports, looked up in that library alone, for
// what the stand-in answers beyond the board maker's four functions (stand_in_queries.h).
#pragma once

namespace tarvel::io {

// The address of name in the library that holds function, or null when that library does not
// export it (a board maker's library, say) or the system cannot tell. A name found through a
// library it depends on is not that library's, and gives null.
void* libraryExport(const void* function, const char* name);

} // namespace tarvel::io
