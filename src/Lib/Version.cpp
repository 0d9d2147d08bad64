// The program's version, shown nowhere but reported with logs.
namespace orbalon {
const char* kVersion = "1.0.0";
}
