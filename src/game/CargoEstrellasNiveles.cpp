/*
 * Holds the shot thresholds for 60 levels and copies them into the settings store under one key
 * per star count and level. EstrellasNiveles reads the "tiros1estrellas" keys back, so this has to
 * run before it does. Running it again overwrites the stored values with the table's.
 */
#include "game/CargoEstrellasNiveles.h"

#include <string>

#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {

// Entry 0 is level 1. Within an entry the limits rise from three stars to one.
const std::array<CargoEstrellasNiveles::Umbrales, 60>& CargoEstrellasNiveles::tabla() {
    static const std::array<Umbrales, 60> table = {{
        {4, 6, 8},    {4, 6, 8},    {4, 7, 10},   {4, 7, 10},   {5, 7, 10},   {5, 7, 10},   {5, 7, 10},
        {5, 7, 10},   {5, 7, 10},   {5, 7, 10},   {5, 7, 10},   {4, 5, 10},   {5, 7, 10},   {6, 8, 10},
        {6, 9, 12},   {5, 7, 10},   {6, 8, 10},   {5, 7, 10},   {5, 7, 10},   {7, 10, 12},  {7, 10, 12},
        {8, 11, 13},  {8, 11, 13},  {8, 11, 13},  {7, 9, 12},   {7, 9, 12},   {7, 9, 12},   {7, 9, 12},
        {9, 12, 15},  {12, 15, 18}, {5, 7, 9},    {5, 7, 9},    {5, 7, 9},    {8, 10, 12},  {8, 10, 12},
        {8, 10, 12},  {9, 12, 15},  {9, 12, 15},  {9, 12, 15},  {9, 12, 15},  {9, 12, 15},  {9, 12, 15},
        {12, 15, 18}, {12, 15, 18}, {12, 15, 18}, {12, 15, 18}, {12, 15, 18}, {12, 15, 18}, {12, 15, 18},
        {12, 15, 18}, {15, 18, 21}, {15, 18, 21}, {15, 18, 21}, {15, 18, 21}, {15, 18, 21}, {15, 18, 21},
        {15, 18, 21}, {15, 18, 21}, {15, 18, 21}, {15, 18, 21},
    }};
    return table;
}

void CargoEstrellasNiveles::cargarEstrellas() {
    Prefs& prefs = world().prefs();
    for (int n = 1; n <= 60; ++n) {
        // Levels count from 1 and the array from 0: level 12 takes entry 11, {4, 5, 10}, and
        // stores 10 under "tiros1estrellas12".
        const Umbrales& u = tabla()[static_cast<std::size_t>(n - 1)];
        prefs.setInt("tiros3estrellas" + std::to_string(n), u.tres);
        prefs.setInt("tiros2estrellas" + std::to_string(n), u.dos);
        prefs.setInt("tiros1estrellas" + std::to_string(n), u.uno);
    }
}

}  // namespace hoyo
