// The program of a library's link check: every object of the library and the libraries its target
// names. Linking it is the check; it is never run.

int main()
{
    return 0;
}
