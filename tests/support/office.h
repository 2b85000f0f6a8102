#pragma once

// The office that this test program has started, to be stopped or ended under a test.

namespace zelmina {

// Sends the signal to the office that serves the requests: a child of ours that runs soffice.bin and has not ended.
// After SIGSTOP it returns once every thread of the office has stopped. Fails the test when no office is running.
void signal_office(int signal);

}  // namespace zelmina
