// PADRIM, the run driver of a scheduling run.

#include "driver/driver.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] { return kad::DRIVER(); });
}
