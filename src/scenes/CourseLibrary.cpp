#include "scenes/CourseLibrary.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>

#include "courses/CourseFile.h"
#include "game/GameNames.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "scenes/CourseBuilder.h"

namespace hoyo {
namespace {

// What the worker found, in file name order: each file's course or the reason it has none.
struct Shelf {
    struct Entry {
        std::filesystem::path file;
        std::optional<CourseData> course;
        std::string error;
    };
    std::string folderError;
    std::vector<Entry> entries;
};

// The workers still reading, in the whole process. A fork waits for them (hoyo-bot parks
// its games in forked copies, which have no worker threads): the copy then finds the shelf
// full instead of waiting for a worker it does not have. Never destroyed, since a worker
// may end while the process exits.
struct Readers {
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
};

Readers& readers() {
    static Readers* all = [] {
        pthread_atfork([] {
            Readers& r = readers();
            std::unique_lock lock(r.mutex);
            r.done.wait(lock, [&] { return r.running == 0; });
        }, nullptr, nullptr);
        return new Readers;
    }();
    return *all;
}

// The worker's stop flag and result; dropping it stops the worker after its current file.
struct Reading {
    std::atomic<bool> stop{false};
    std::promise<Shelf> promise;
    std::future<Shelf> shelf = promise.get_future();
    ~Reading() {
        stop = true;
        if (shelf.valid()) shelf.wait();
    }
};

Shelf readFolder(const std::filesystem::path& folder, const std::atomic<bool>& stop) {
    Shelf shelf;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // Stepped with error codes: the folder may change or fail under the iterator, and that
    // is an error line, not an exception.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) shelf.folderError = str("the course folder ", folder.string(), " cannot be read: ", ec.message());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        if (stop) break;
        // load reads regular files only, so a named pipe or a folder called P9.json is an
        // error line instead of a worker that waits forever.
        Shelf::Entry entry{file, std::nullopt, {}};
        entry.course = CourseFile::load(file, entry.error);
        shelf.entries.push_back(std::move(entry));
    }
    return shelf;
}

// On the thread that looks up: the lines and the resources, as a reading at start gave them.
void shelve(Resources& resources, Shelf shelf) {
    if (!shelf.folderError.empty()) Log::error(shelf.folderError);
    std::map<int, std::filesystem::path> levels;
    for (Shelf::Entry& entry : shelf.entries) {
        if (!entry.course) {
            Log::error(entry.error);
            continue;
        }
        auto [at, fresh] = levels.emplace(entry.course->level, entry.file);
        if (!fresh) {
            Log::error(str("course ", entry.file.string(), ": \"level\" ", entry.course->level, " is already given by ",
                           at->second.string()));
            continue;
        }
        auto course = std::make_shared<const CourseData>(std::move(*entry.course));
        resources.add(names::courseResource(course->level),
                      [course](World& w, GameObject& root) { CourseBuilder::build(w, root, *course); });
    }
}

}  // namespace

void registerCourses(World& world, const std::filesystem::path& folder) {
    auto reading = std::make_shared<Reading>();
    Readers& all = readers();
    {
        std::lock_guard lock(all.mutex);
        ++all.running;
    }
    // Detached: it touches the reading only until its result is set, and ~Reading waits for that.
    std::thread([folder, stop = &reading->stop, promise = &reading->promise, &all] {
        try {
            promise->set_value(readFolder(folder, *stop));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
        std::lock_guard lock(all.mutex);
        --all.running;
        all.done.notify_all();
    }).detach();
    world.resources().addLater(names::kCourseResourcePrefix, [reading](Resources& resources) { shelve(resources, reading->shelf.get()); });
}

}  // namespace hoyo
