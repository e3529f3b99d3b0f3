#include "kesfresh/kesfresh.h"

int main(int argc, char** argv) { return kestrel::runKesfresh(argc, argv); }
