// SPDX-License-Identifier: GPL-3.0-or-later
#include "problemcatalogue.h"

#include <array>

namespace {

// Numbers inside the texts belong to the texts: decimal commas and thousands
// periods stay exactly as written.
constexpr auto catalogue = std::to_array<ProblemCatalogue::Row>({
    {u"1",
     u"Queremos comprar 1 Kg de fresas. Tenemos 9 Euros y 250 gramos de fresas cuestan 1,75 Euros. "
     u"¿Cuánto dinero nos sobrará?.",
     u"Nos sobrarán 2 Euros"},
    {u"2",
     u"Han asfaltado una carretera. Cada Km asfaltado ha costado 500 Euros. Si han invertido 3.500 "
     u"Euros, ¿Cuántos Km han asfaltado?",
     u"Han asfaltado 7 Km."},
    {u"3",
     u"Queremos adornar con una cenefa un mantel cuadrado. Un lado del mantel mide 120 cm. "
     u"¿Cuántos metros de cenefa necesitaremos?.",
     u"Necesitaremos 4,80 metros de cenefa"},
    {u"4", u"Calcula la raíz cuadrada de 144", u"La raíz cuadrada de 144 es 12"},
    {u"5", u"Circulando a 70 Km por hora, ¿cuántos Km recorreré en 630 minutos?.",
     u"Recorreremos 735 Km"},
    {u"6", u"Calcula el area de un triángulo que tiene 2,5 m de base y 4,2 m de altura.",
     u"El area del triángulo es 5,25 m2."},
    {u"7", u"Calcula el perímetro de un cuadrado cuyos lados miden 3,6 cm.",
     u"El perímetro del cuadrado es 14,4 cm."},
    {u"8",
     u"Carlos ha recogido 5 decenas y 3 unidades de piedras en el río. ¿Cuántas piedras ha "
     u"recogido?.",
     u"Carlos ha recogido 53 piedras"},
    {u"9",
     u"Ana y María han cogido 3 ramas de moras. Si María ha cogido más ramas que Ana y cada rama "
     u"tiene 1 decena de moras, ¿cuántas moras ha cogido María?.",
     u"María ha cogido 20 moras"},
    {u"10",
     u"Ana tiene más de 3 caramelos y menos de 5, Pedro más de 10 y menos de 12 y Pablo tiene "
     u"menos de veinte y más de 18. ¿Cuántos caramelos tienen entre todos?.",
     u"Entre todos tienen 34 caramelos"},
    {u"11",
     u"En una granja han nacido 14 cerditos y 6 patitos. ¿Cuántos patitos menos que cerditos han "
     u"nacido?.",
     u"Han nacido 8 patitos menos"},
    {u"12",
     u"En una granja se han recogido 66 cántaros de leche de los que se han vendido 12. Si cada "
     u"cántaro contiene 2 litros, ¿cuántos litros de leche quedan sin vender?.",
     u"Quedan sin vender 108 litros de leche"},
    {u"13",
     u"Un tren con 3 vagones transporta 90 vigas de acero. En el primer vagón han cargado 15 vigas "
     u"y en el segundo 22. ¿Cuántas vigas han cargado en el tercero?.",
     u"En el tercer vagón han cargado 53 vigas de acero"},
    {u"14",
     u"En una caja hay 186 barras de tiza. ¿Cuántas barras son verdes si 36 son rojas y 22 son "
     u"azules?.",
     u"Son verdes 128 barras de tiza"},
    {u"15", u"Busca dos números enteros correlativos que sumados den como resultado el número 75.",
     u"37 y 38. Son correlativos y suman 75"},
    {u"16",
     u"Juan tiene 34 chapas, Jorge tiene más de 40 y menos de 50 y Luis, 5 más que Jorge. Si Jorge "
     u"tiene 9 chapas más que Juan, ¿cuántas chapas tiene Luis?.",
     u"Luis tiene 48 chapas"},
    {u"17",
     u"En la biblioteca hay 39 libros de aventuras, 59 cuentos, 49 libros de juegos y 34 de comics "
     u"¿Cuántos libros de comics y aventuras hay?.",
     u"Hay 73 libros de aventuras y comics"},
    {u"18",
     u"Alberto tiene que repartir 10 paquetes de periódicos. Si cada paquete tiene 10 periódicos, "
     u"¿cuántos periódicos tiene que repartir?.",
     u"Alberto tiene que repartir 100 periódicos"},
    {u"19", u"¿Cuántas unidades hay en 2 centenas y 5 decenas?.", u"Hay 250 unidades"},
    {u"20",
     u"María ha amasado 243 barras de pan grandes y 125 pequeñas. ¿Cuántas barras de pan ha "
     u"preparado?.",
     u"María ha amasado 368 barras de pan"},
    {u"21",
     u"Juan tiene que preparar 349 bocadillos. Ya ha hecho 156. ¿Cuántos bocadillos le quedan por "
     u"hacer?.",
     u"Quedan por preparar 193 bocadillos"},
    {u"22",
     u"A Carlos le han tocado dos juguetes que valen más de 500 puntos. Si una moto vale 218 "
     u"puntos, una muñeca vale 354 puntos y un patinete vale 136 puntos, ¿qué juguetes le han "
     u"tocado?.",
     u"A Carlos le han tocado una muñeca y una moto"},
    {u"23",
     u"En una estantería hay 4 filas de martillos. Si en cada fila hay 7 martillos, ¿cuántos "
     u"martillos hay en total?.",
     u"En total hay 28 martillos"},
    {u"24",
     u"En el parque hay 23 farolas con 3 bombillas cada una. ¿Cuántas bombillas alumbran el "
     u"parque?.",
     u"El parque está alumbrado por 69 bombillas"},
    {u"25", u"Si un metro son 100 centímetros, ¿Cuántos metros son 1.000 cm?.", u"10 metros"},
});

} // namespace

// constinit: it has its value before any other file's static
// initialisation could read it.
constinit const int ProblemCatalogue::PROBLEM_COUNT = int(catalogue.size());

// Gives a view of the table itself, not a copy. The table has static storage, so the span and the
// pointers in its rows stay valid for the whole run. Rows come in table order: index 0 holds key
// "1" and index 24 holds key "25".
std::span<const ProblemCatalogue::Row> ProblemCatalogue::rows()
{
    return catalogue;
}

// Derived from the row count, so it moves by itself when a row is added: 25 rows give "26", which
// find() turns down because the keys stop at "25". That holds only while the keys run from "1"
// without a gap.
QString ProblemCatalogue::endCounter()
{
    return QString::number(PROBLEM_COUNT + 1);
}

// Walks the table from the top and returns a pointer into it, or null when no key matches. The
// caller must not free the pointer, and it never goes stale. If two rows shared a key, the first
// would win and the second could not be reached.
const ProblemCatalogue::Row *ProblemCatalogue::find(const QString &counter)
{
    // Character for character: no trimming, no reading as a number, so " 1",
    // "01" and the end counter find nothing.
    for (const Row &row : catalogue) {
        // The view wraps the key up to its terminating null without allocating a string for each
        // row. An empty counter matches nothing, since no key is empty.
        if (counter == QStringView(row.key))
            return &row;
    }
    // Null is the ordinary answer for a counter outside the table, and both text methods turn it
    // into an empty optional.
    return nullptr;
}

// Looks the row up through find() and copies its text into a new QString that the caller owns. A
// counter without a row gives std::nullopt rather than an empty string, so callers can tell "no
// such problem" from a text.
std::optional<QString> ProblemCatalogue::ProblemText(const QString &counter)
{
    if (const Row *row = find(counter))
        return QString::fromUtf16(row->problem);
    return std::nullopt;
}

// Uses the same lookup as ProblemText(), so one counter always yields a problem and its own
// answer: "4" asks for the square root of 144 here and answers 12, while "26" gives std::nullopt
// from both.
std::optional<QString> ProblemCatalogue::AnswerText(const QString &counter)
{
    // The pointer lives only inside this condition; the text is converted from UTF-16 before it
    // goes out of scope.
    if (const Row *row = find(counter))
        return QString::fromUtf16(row->answer);
    return std::nullopt;
}
