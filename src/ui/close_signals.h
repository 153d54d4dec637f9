#pragma once

class QWidget;

namespace grafwalk {

// Turns SIGINT, SIGTERM and SIGHUP into a close request of window, so that a
// terminal's Ctrl+C, a log-off or a shutdown saves the graph too.
void CloseOnTerminationSignals(QWidget* window);

}  // namespace grafwalk
