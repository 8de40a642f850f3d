// Writes the seeds of the GIMP palette fuzzer into the folder given.
#include <fstream>
#include <string>

#include "paint/palette.h"

// Writes one palette through the program's own writer, with unused cells between the colours, an
// unnamed one and a UTF-8 name, and one spelled out by hand with CRLF line ends.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string folder = argv[1];
  colvaro::Palette palette;
  palette[0] = colvaro::Swatch{colvaro::RGB(0, 0, 128), "Navy"};
  palette[1] = colvaro::Swatch{colvaro::RGB(255, 255, 255), ""};
  palette[7] = colvaro::Swatch{colvaro::RGB(12, 34, 56), "D\xC3\xA9j\xC3\xA0 vu"};
  std::ofstream(folder + "/three.gpl", std::ios::binary) << colvaro::GplText(palette, "Seeds");
  std::ofstream(folder + "/crlf.gpl", std::ios::binary) << "GIMP Palette\r\nName: x\r\n#\r\n  1   2   3\tOne\r\n";
  return 0;
}
