/*
 * Defines the storage for three static strings, each initially empty.
 */
#include "R.h"

std::string R::USERNAME;
std::string R::PASSWORD;
std::string R::NAME;
