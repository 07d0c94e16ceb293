/*
 * Keeps one atomic count for the whole process, shared by tasks of every type.
 */
#include "platform/engine/BackgroundTask.h"

namespace hoyo {

std::atomic<std::size_t>& detail::backgroundTaskCount() {
    static std::atomic<std::size_t> count{0};
    return count;
}

std::size_t backgroundTasksRunning() { return detail::backgroundTaskCount().load(); }

}  // namespace hoyo
