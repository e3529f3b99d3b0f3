#include "kestrel/run_driver.h"

int main(int argc, char** argv) { return kestrel::runKestrel(argc, argv); }
