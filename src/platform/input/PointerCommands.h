#pragma once

namespace hoyo {

class Automation;

// The script commands of the pointer: press X Y, move X Y, release, touch-begin X Y,
// touch-move X Y, touch-end, scroll D (each then runs one frame) and click NAME (a name
// with spaces is written as it is: click Level (11)). They drive
// the World's ScriptedInput service. A command that cannot do what it says (no such
// button, a finger that is not down) logs an error and stops the script with exit code 1.
class PointerCommands {
public:
    static void add(Automation& automation);
};

}  // namespace hoyo
