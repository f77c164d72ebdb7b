/*
 * Passes the command line to Main and returns its exit code.
 */
#include "ui/Program.h"

int main(int argc, char** argv)
{
    return vandrel::ui::Main(argc, argv);
}
