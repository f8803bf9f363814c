/*
 * On the desktop, publishing does nothing and main's status passes through unchanged.
 */
#include "PagePublish.h"

void PublishToPage(engine::Application&, Game*) {}

int EndOfMain(int status) {
    return status;
}
