// Writes the weather passes' noise picture: make_weather_noise <out.png>
#include <iostream>
#include <string>

#include "zones/effects/WeatherNoise.h"

// Make runs with its default size and seed, so each run gives the same picture. Exit code 2 means
// wrong usage, 1 a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_weather_noise <out.png>\n";
        return 2;
    }
    std::string error;
    if (!engine::WritePng(argv[1], WeatherNoise::Make(), error)) {
        std::cerr << "make_weather_noise: " << error << "\n";
        return 1;
    }
    return 0;
}
