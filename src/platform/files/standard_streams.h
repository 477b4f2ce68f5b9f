// The standard streams made safe before anything is opened or written.
#pragma once

namespace platform {

// Called first thing: reopens a closed standard stream on /dev/null, so that no output file ever
// takes descriptor 0, 1 or 2 and receives the program's messages; and makes a write to a closed
// pipe fail with EPIPE rather than end the program, so that a reader gone away never changes the
// exit code; and likewise a write past the file-size limit (ulimit -f) fail with EFBIG, reported
// in one line like a full disk, rather than kill the program with its files half written.
void PrepareStandardStreams();

}  // namespace platform
