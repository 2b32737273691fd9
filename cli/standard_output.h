// Whether the reader of standard output has gone away, asked without writing anything that a
// reader still there would see: a watch into a pipe whose reader has ended then ends within an
// interval, rather than at the next change it would write.
#pragma once

namespace tarvel::io {

// Makes a write to a reader that is gone fail with EPIPE rather than end the program, so that
// the program can end as it chooses. Nothing on Windows, which has no SIGPIPE.
void keepRunningWhenReaderGoes();

// True once a pipe or terminal that standard output goes to can no longer be written: its
// reader has closed it or hung up. A file, or output that cannot tell, is never gone.
bool standardOutputGone();

} // namespace tarvel::io
