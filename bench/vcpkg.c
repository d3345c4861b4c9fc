/* The benchmark's stand-in for vcpkg: exits at once, so what is measured
   is the launcher around it. */
int main(void) { return 0; }
