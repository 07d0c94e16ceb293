#include "app/App.h"

int main(int argc, char** argv) {
    hoyo::processStart();
    hoyo::Options options;
    if (auto exitCode = hoyo::parseOptions(argc, argv, options)) return *exitCode;
    hoyo::App app(std::move(options));
    return app.run();
}
