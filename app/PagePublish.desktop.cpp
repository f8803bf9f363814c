/*
 * Satisfies the call on the desktop by ignoring both arguments.
 */
#include "PagePublish.h"

void PublishToPage(engine::Application&, Game*) {}
