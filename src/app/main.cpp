#include "app/App.h"
#include "app/StopSignal.h"

int main(int argc, char** argv) {
    // Before anything else: a stop signal at any moment of the start is an orderly exit.
    hoyo::StopSignal::install();
    hoyo::processStart();
    hoyo::Options options;
    if (auto exitCode = hoyo::parseOptions(argc, argv, options)) return *exitCode;
    hoyo::App app(std::move(options));
    return app.run();
}
