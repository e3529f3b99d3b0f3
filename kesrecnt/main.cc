#include "kesrecnt/kesrecnt.h"

int main(int argc, char** argv) { return kestrel::runKesrecnt(argc, argv); }
