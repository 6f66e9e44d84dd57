! The Fortran path of the languages test: the case of probe.c through the
! module fluidsuite, fs_evaluate_many and fs_isochore_many on 3 threads with
! every array, the same lines; stops with code 2 when fs_evaluate and
! fs_isochore, point by point on a fluid of its own, give other bits, and
! with code 3 when arrays of a wrong size are not refused with a text.
program probe
  use, intrinsic :: iso_c_binding, only: c_double, c_int8_t, c_int32_t, c_int64_t
  use fluidsuite
  implicit none
  type(fs_setup) :: setup
  type(fs_fluid) :: many, one
  type(fs_point) :: r
  type(fs_derivatives) :: d
  integer :: code, count, i, ierr, n, k, iv, s, kind
  character(len=256) :: line
  character(len=64) :: name
  character(len=4) :: kind_text
  character(len=32) :: hex(5)
  character(len=:), allocatable :: table
  real(c_double) :: e(5), density, pressure
  real(c_double), allocatable :: p(:), t(:), x(:), y(:, :), ln_f(:, :), phi(:, :), v(:), ln_fo2(:), ln_fs2(:), &
                                 x_o(:), rho(:), ln_phi(:, :), dlnf_dp(:, :), dlnf_dt(:, :), vbar(:, :), z(:), &
                                 alpha(:), beta(:), g(:), h(:), s_res(:), cp(:), found(:)
  integer(c_int8_t), allocatable :: status(:)
  integer(c_int32_t), allocatable :: notices(:), messages(:)

  read (*, *) code, count
  call fs_setup_create(setup, code, ierr)
  call check(ierr)
  do i = 1, count
    read (*, '(a)') line
    read (line, *) name, kind_text
    select case (kind_text)
    case ('i')
      read (line, *) name, kind_text, iv
      call fs_choice(setup, trim(name), iv, ierr)
    case ('r')
      read (line, *) name, kind_text, hex(1)
      call fs_choice(setup, trim(name), from_hex(hex(1)), ierr)
    case default
      read (line, *) name, kind_text, hex
      do s = 1, 5
        e(s) = from_hex(hex(s))
      end do
      call fs_choice(setup, trim(name), e, ierr)
    end select
    call check(ierr)
  end do
  call fs_fluid_create(many, setup, ierr)
  call check(ierr)
  call fs_fluid_create(one, setup, ierr)
  call check(ierr)
  call fs_free(setup)

  ! What the table says of the code, and the statuses' names.
  write (line, '(a, i0, a)') 'table ', fs_model_has_isochore(code), ' '
  table = trim(line)//' '
  do i = 1, fs_model_derivative_count(code)
    if (i > 1) table = table//','
    table = table//fs_model_derivative(code, i)
  end do
  do i = 0, 99
    if (len(fs_status_name(i)) == 0) exit
    if (i == 0) then
      table = table//' '
    else
      table = table//'|'
    end if
    table = table//fs_status_name(i)
  end do
  write (*, '(a)') table
  deallocate (table)

  ! Evaluations.
  call read_points(p, t, x)
  n = size(p)
  call make_arrays(n)
  call fs_evaluate_many(many, p, t, x, status, ierr, ln_f=ln_f, y=y, phi=phi, v_cm3_per_mol=v, ln_fo2=ln_fo2, &
                        ln_fs2=ln_fs2, x_o=x_o, message_code=messages, notice_count=notices, threads=3, &
                        density_g_cm3=rho, ln_phi=ln_phi, dlnf_dp=dlnf_dp, dlnf_dt=dlnf_dt, vbar=vbar, z=z, &
                        alpha_per_k=alpha, beta_per_bar=beta, g_res_j_per_mol=g, h_res_j_per_mol=h, &
                        s_res_j_per_mol_k=s_res, cp_res_j_per_mol_k=cp)
  call check(ierr)
  do k = 1, n
    call fs_evaluate(one, p(k), t(k), x(k), r, ierr, density_g_cm3=density, derivatives=d)
    call check(ierr)
    call compare(k)
    call print_point(k)
  end do
  ! Arrays of a wrong size: refused, saying which.
  if (n >= 2) then
    call fs_evaluate_many(many, p, t(1:n - 1), x, status, ierr)
    call refused('fs_evaluate_many: size(t) is '//itoa(n - 1)//', not '//itoa(n)//' = size(p)')
    call fs_evaluate_many(many, p, t, x, status, ierr, dlnf_dp=ln_f(1:n - 1, :))
    call refused('fs_evaluate_many: shape(dlnf_dp) is ('//itoa(n - 1)//', 9), not ('//itoa(n)// &
                 ', 9) = (size(p), fs_species)')
    call fs_isochore_many(many, fs_isochore_volume, p, t, x, found(1:1), status, ierr)
    call refused('fs_isochore_many: size(p) is 1, not '//itoa(n)//' = size(q)')
  end if
  call free_arrays()

  ! Isochores: by molar volume, then by density.
  do kind = fs_isochore_volume, fs_isochore_density
    call read_points(p, t, x)
    n = size(p)
    call make_arrays(n)
    call fs_isochore_many(many, kind, p, t, x, found, status, ierr, ln_f=ln_f, y=y, phi=phi, v_cm3_per_mol=v, &
                          ln_fo2=ln_fo2, ln_fs2=ln_fs2, x_o=x_o, message_code=messages, notice_count=notices, &
                          threads=3, density_g_cm3=rho, ln_phi=ln_phi, dlnf_dp=dlnf_dp, dlnf_dt=dlnf_dt, &
                          vbar=vbar, z=z, alpha_per_k=alpha, beta_per_bar=beta, g_res_j_per_mol=g, &
                          h_res_j_per_mol=h, s_res_j_per_mol_k=s_res, cp_res_j_per_mol_k=cp)
    call check(ierr)
    do k = 1, n
      call fs_isochore(one, kind, p(k), t(k), x(k), pressure, r, ierr, density_g_cm3=density, derivatives=d)
      call check(ierr)
      call compare(k)
      if (bits(pressure) /= bits(found(k))) error stop 2
      write (*, '(a, z16.16, a)', advance='no') 'isochore ', bits(found(k)), ' '
      call print_point(k)
    end do
    call free_arrays()
  end do
  call fs_free(many)
  call fs_free(one)

contains

  ! Point k of the arrays is r, density and d, bit for bit.
  subroutine compare(k)
    integer, intent(in) :: k
    if (fs_notice_count(many, k) /= notices(k)) error stop 2
    if (r%status /= status(k) .or. r%notice_count /= notices(k) .or. r%message_code /= messages(k)) error stop 2
    if (any(bits(r%y) /= bits(y(k, :))) .or. any(bits(r%ln_f) /= bits(ln_f(k, :))) .or. &
        any(bits(r%phi) /= bits(phi(k, :))) .or. &
        any(bits([r%v_cm3_per_mol, r%ln_fo2, r%ln_fs2, r%x_o, density]) /= &
            bits([v(k), ln_fo2(k), ln_fs2(k), x_o(k), rho(k)]))) error stop 2
    if (any(bits(d%ln_phi) /= bits(ln_phi(k, :))) .or. any(bits(d%dlnf_dp) /= bits(dlnf_dp(k, :))) .or. &
        any(bits(d%dlnf_dt) /= bits(dlnf_dt(k, :))) .or. any(bits(d%vbar) /= bits(vbar(k, :))) .or. &
        any(bits([d%z, d%alpha_per_k, d%beta_per_bar, d%g_res_j_per_mol, d%h_res_j_per_mol, d%s_res_j_per_mol_k, &
                  d%cp_res_j_per_mol_k]) /= bits([z(k), alpha(k), beta(k), g(k), h(k), s_res(k), cp(k)]))) &
      error stop 2
  end subroutine compare

  subroutine print_point(k)
    integer, intent(in) :: k
    write (*, '(i0, 1x, i0, 74(1x, z16.16))') status(k), notices(k), bits(y(k, :)), bits(ln_f(k, :)), &
      bits(phi(k, :)), bits([v(k), ln_fo2(k), x_o(k), rho(k)]), bits(ln_phi(k, :)), bits(dlnf_dp(k, :)), &
      bits(dlnf_dt(k, :)), bits(vbar(k, :)), bits([z(k), alpha(k), beta(k), g(k), h(k), s_res(k), cp(k)])
  end subroutine print_point

  subroutine read_points(a, b, c)
    real(c_double), allocatable, intent(out) :: a(:), b(:), c(:)
    integer :: m, j
    read (*, *) m
    allocate (a(m), b(m), c(m))
    do j = 1, m
      read (*, *) hex(1:3)
      a(j) = from_hex(hex(1))
      b(j) = from_hex(hex(2))
      c(j) = from_hex(hex(3))
    end do
  end subroutine read_points

  subroutine make_arrays(m)
    integer, intent(in) :: m
    allocate (y(m, fs_species), ln_f(m, fs_species), phi(m, fs_species), v(m), ln_fo2(m), ln_fs2(m), x_o(m), &
              rho(m), ln_phi(m, fs_species), dlnf_dp(m, fs_species), dlnf_dt(m, fs_species), vbar(m, fs_species), &
              z(m), alpha(m), beta(m), g(m), h(m), s_res(m), cp(m), found(m), status(m), notices(m), messages(m))
  end subroutine make_arrays

  subroutine free_arrays()
    deallocate (p, t, x, y, ln_f, phi, v, ln_fo2, ln_fs2, x_o, rho, ln_phi, dlnf_dp, dlnf_dt, vbar, z, alpha, beta, &
                g, h, s_res, cp, found, status, notices, messages)
  end subroutine free_arrays

  ! The last call failed with fs_error_argument and this text.
  subroutine refused(text)
    character(len=*), intent(in) :: text
    if (ierr /= fs_error_argument) error stop 3
    if (fs_last_error() /= text) then
      write (0, '(4a)') 'probe.f90: "', fs_last_error(), '" for "', text, '"'
      error stop 3
    end if
  end subroutine refused

  function itoa(m) result(text)
    integer, intent(in) :: m
    character(len=:), allocatable :: text
    character(len=24) :: buffer
    write (buffer, '(i0)') m
    text = trim(buffer)
  end function itoa

  real(c_double) function from_hex(text)
    character(len=*), intent(in) :: text
    integer(c_int64_t) :: b
    read (text, '(z16)') b
    from_hex = transfer(b, 1.0_c_double)
  end function from_hex

  elemental integer(c_int64_t) function bits(value)
    real(c_double), intent(in) :: value
    bits = transfer(value, 0_c_int64_t)
  end function bits

  subroutine check(ierr)
    integer, intent(in) :: ierr
    if (ierr /= fs_ok) then
      write (0, '(2a)') 'probe.f90: ', fs_last_error()
      error stop 1
    end if
  end subroutine check

end program probe
