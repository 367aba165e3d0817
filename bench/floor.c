/* The least a program can do for the same report: the seven writes that
 * answers makes, and nothing else. */
#include <unistd.h>

int main(void)
{
    (void)write(1, "answer1 == 1\n", 13);
    (void)write(1, "answer2 == 1\n", 13);
    (void)write(1, "answer3 == 1\n", 13);
    (void)write(1, "answer4 == 1\n", 13);
    (void)write(1, "answer5 == 1\n", 13);
    (void)write(1, "answer6 == 1\n", 13);
    (void)write(1, "Is everything true? 1\n", 22);
    return 0;
}
